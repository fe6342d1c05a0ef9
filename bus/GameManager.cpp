/*
 * Runs one bus level on top of the kit's race. OnStart applies the controls and the level row at
 * once and schedules the objective panel, which then stops game time until StartRace is called.
 * OnUpdate counts the timer down while the race is on and the player has not finished, and on
 * timeout RaceFailed ends the player's race. The level number, reward and failed flag live in the
 * world's LevelStatics, where the finish-line code reads them too.
 */
#include "bus/GameManager.h"

#include <cmath>

#include <fmt/format.h>

#include "bus/BusPrefs.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/FindByType.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleSettings.h"
#include "frontend/LevelStatics.h"
#include "frontend/SoundManager.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"

namespace {
// The level fails this long before the display would reach zero, so the last text is 00:00.
constexpr float kTimeoutMargin = 0.2f;
constexpr float kObjectiveDelay = 2.0f;
}  // namespace

bool GameManager::isLevelFailed(engine::World& world) {
  return LevelStatics::Of(world).isLevelFailed;
}
int GameManager::levelCash(engine::World& world) {
  return LevelStatics::Of(world).levelCash;
}

// The range test is negated so that NaN, for which every ordered comparison is false, also gets
// the dashes. Both parts are rounded down: 125.7 gives 2 minutes and floor(5.7) = 5 seconds, so
// "02:05".
std::string GameManager::FormatTimer(float seconds) {
  // Past a billion seconds (NaN and infinities too) the whole-number conversion would overflow.
  if (!(std::fabs(seconds) < 1e9f)) return "--:--";
  const float minutes = std::floor(seconds / 60.0f);
  const float rest = std::floor(seconds - minutes * 60.0f);
  return fmt::format("{:02}:{:02}", static_cast<int>(minutes), static_cast<int>(rest));
}

void GameManager::OnStart() {
  // The menu music survives from the front end; the level pauses it.
  if (::SoundManager* menuSound = engine::FindActive<::SoundManager>(world()))
    world().Guard(menuSound, "StopMusic", [&] { menuSound->StopMusic(); });
  if (engine::SceneObject* panel = objectivePanel.get()) panel->SetActive(false);
  Invoke("LoadRaceObjective", kObjectiveDelay);
  LoadControls();
  LoadLevel();
}

// Level numbers start at 1, so callers subtract 1 to index the list.
int GameManager::CurrentLevel() const {
  return LevelStatics::Of(world()).currentLevel;
}

void GameManager::LoadLevel() {
  LevelStatics& statics = LevelStatics::Of(world());
  const int count = static_cast<int>(levels.size());
  // The corrected number is written back to the statics, so later readers such as
  // LoadRaceObjective and the finish-line code see the level that is really played.
  if (statics.currentLevel < 1 || statics.currentLevel > count) {
    engine::Log::Error("{}: level {} is not one of the {} levels of 'levels'; playing level 1", Describe(),
                       statics.currentLevel, count);
    statics.currentLevel = 1;
  }
  // A gameplay scene started without the level selection still knows where its levels end.
  if (statics.totalLevels <= 0) statics.totalLevels = count;
  // One pass switches the chosen level's content on and all other content off. Each row needs its
  // own levelObj: if a later row shared the chosen one's, its turn would switch the content off
  // again.
  for (int k = 1; k <= count; ++k) {
    Levels& row = levels[static_cast<std::size_t>(k - 1)];
    if (k == statics.currentLevel) {
      if (engine::SceneObject* content = row.levelObj.get()) content->SetActive(true);
      statics.levelCash = row.levelRewardCash;
      timer_ = row.levelTimer;
      ShowTimer();
    } else if (engine::SceneObject* content = row.levelObj.get()) {
      content->SetActive(false);
    }
  }
  // Clears the outcome of an earlier run. A failed flag left in the statics would make
  // PlayerRaceFailed report a loss and keep the finish line from paying.
  isTimerOver_ = false;
  statics.isLevelFailed = false;
}

// Any other stored text, including an empty one, leaves the vehicle package's current mode as it
// is.
void GameManager::LoadControls() {
  const std::string controls = BusPrefs::GetControls(world());
  engine::VehicleSettings& settings = world().System<engine::VehicleSettings>();
  if (controls == "Touch")
    settings.mobileControllerMode = engine::MobileControllerMode::TouchScreen;
  else if (controls == "Tilt")
    settings.mobileControllerMode = engine::MobileControllerMode::Gyro;
  else if (controls == "Steering")
    settings.mobileControllerMode = engine::MobileControllerMode::SteeringWheel;
}

// Stops game time and raises briefing_, which HoldsRace reports to the kit. Both last until
// StartRace undoes them.
void GameManager::LoadRaceObjective() {
  if (engine::SceneObject* panel = objectivePanel.get()) panel->SetActive(true);
  const Levels& row = engine::At(levels, CurrentLevel() - 1, "levels");
  if (engine::Text* text = objectiveText.get()) text->text = row.levelObjective;
  world().time().set_timeScale(0.0f);
  briefing_ = true;
}

// Sets the time scale to 1 outright; a different scale in force before the briefing is not
// restored.
void GameManager::StartRace() {
  if (engine::SceneObject* panel = objectivePanel.get()) panel->SetActive(false);
  world().time().set_timeScale(1.0f);
  briefing_ = false;
}

void GameManager::ShowTimer() {
  if (engine::Text* text = timerText.get()) {
    if (!text->gameObject().activeSelf()) text->gameObject().SetActive(true);
    text->text = FormatTimer(timer_);
  }
}

void GameManager::OnUpdate() {
  // References set in the scene are kept. Empty ones are looked up again every frame until found,
  // so the player and the race manager may appear after this object has started.
  if (!playerStats) {
    if (engine::SceneObject* player = world().FindWithTag("Player"))
      playerStats = player->GetComponent<Kestrel::Statistics>();
  }
  if (!raceManager) raceManager = Kestrel::RaceManager::instance.get();
  const Kestrel::Statistics* player = playerStats.get();
  const Kestrel::RaceManager* race = raceManager.get();
  // The timer stands still before the start and after the player's finish, so a bus that has
  // finished can't fail on time afterwards.
  if (!player || !race || player->finishedRace || !race->raceStarted) return;
  // The text shows the time before this frame is taken off. At 0.21 with a 1/60 s frame it shows
  // 00:00 and the timer drops to about 0.193; the next update is below the margin and fails the
  // level. isTimerOver_ lets that happen once per LoadLevel.
  if (timer_ > kTimeoutMargin) {
    ShowTimer();
    timer_ -= world().time().deltaTime();
  } else if (!isTimerOver_) {
    isTimerOver_ = true;
    RaceFailed();
  }
}

bool GameManager::PlayerRaceFailed() const {
  return LevelStatics::Of(world()).isLevelFailed;
}

// The next level is chosen in the level selection, with the level after this one preselected.
std::string GameManager::NextRace() {
  // Every call moves the level on by one, so ask only once per finished race.
  LevelStatics::Of(world()).currentLevel += 1;
  return "LevelSelection";
}

// The flag is set before FinishRace, so code that runs as part of the finish already sees the
// level as failed.
void GameManager::RaceFailed() {
  LevelStatics::Of(world()).isLevelFailed = true;
  if (Kestrel::Statistics* player = playerStats.get()) player->FinishRace();
}

BUSGAME_REFLECT_RECORD(Levels) {
  type.Field("levelName", &Levels::levelName)
      .Field("levelObj", &Levels::levelObj)
      .Field("levelObjective", &Levels::levelObjective)
      .Field("levelTimer", &Levels::levelTimer)
      .Field("levelRewardCash", &Levels::levelRewardCash);
}

BUSGAME_REFLECT(GameManager) {
  type.Base<engine::Behaviour>()
      .Field("objectivePanel", &GameManager::objectivePanel)
      .Field("objectiveText", &GameManager::objectiveText)
      .Field("timerText", &GameManager::timerText)
      .Field("levels", &GameManager::levels)
      .Field("playerStats", &GameManager::playerStats)
      .Field("raceManager", &GameManager::raceManager)
      .Property("timer", &GameManager::timer)
      .Property("isTimerOver", &GameManager::isTimerOver)
      .Operation("LoadLevel", &GameManager::LoadLevel)
      .Operation("LoadControls", &GameManager::LoadControls)
      .Operation("LoadRaceObjective", &GameManager::LoadRaceObjective)
      .Operation("StartRace", &GameManager::StartRace)
      .Operation("RaceFailed", &GameManager::RaceFailed);
}
