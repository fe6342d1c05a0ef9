// The in-race side of the HUD: what it draws every frame for each race type, the wrong-way
// warning, the live standings and the race messages.
#include "hud/RaceUI.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/TextFormat.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/FindByType.h"
#include "engine/vehicle/VehicleSettings.h"
#include "hud/RewardedVideoOffer.h"
#include "race/DriftPointController.h"
#include "race/RaceManager.h"
#include "race/RacerScore.h"
#include "race/RankManager.h"
#include "race/Statistics.h"

namespace Kestrel {

namespace {

using RaceType = RaceManager::RaceType;
using RaceState = RaceManager::RaceState;

// An empty reference is skipped, so callers can write to optional elements without checking each
// one first.
void Write(const TextRef& text, const std::string& value) {
  if (engine::Text* t = text.get()) t->text = value;
}

}  // namespace

void RaceUI::OnCreate() {
  // A RaceUI created later takes over the instance. HudOcclusionFade reaches the covered boxes
  // through it and leaves its label alone while it is null.
  instance = this;
}

void RaceUI::OnStart() {
  if (fadeOnStart && screenFade) StartRoutine(ScreenFadeOut(fadeSpeed));
  ClearUI();
  ConfigureUiBasedOnRaceType();
  UpdateUIPanels();
}

void RaceUI::OnUpdate() {
  if (player_) {
    UpdateUI();
    VehicleGUI();
    return;
  }
  // The player racer is spawned by the race controller's first frame; drawing starts the frame
  // after it is found.
  if (engine::SceneObject* found = world().FindWithTag("Player")) {
    // A tagged object without Statistics leaves player_ empty, so the search repeats next frame.
    // The drift controller may be missing, which DriftRaceUI checks for itself.
    player_ = found->GetComponent<Statistics>();
    if (player_) driftpointcontroller = found->GetComponent<DriftPointController>();
  }
}

void RaceUI::ClearUI() {
  for (RacerInfoUI& row : startingGrid) {
    Write(row.position, "");
    Write(row.name, "");
    Write(row.vehicleName, "");
  }
  // The place numbers of the live list are written once; the standings only rename rows.
  for (std::size_t i = 0; i < racingUI.inRaceStandings.size(); ++i)
    Write(racingUI.inRaceStandings[i].position, std::to_string(i + 1));
  for (RacerInfoUI& row : raceResults) {
    Write(row.position, "");
    Write(row.name, "");
    Write(row.totalTime, "");
    Write(row.vehicleName, "");
    Write(row.bestLapTime, "");
  }
  // This line has to start empty: RaceInfo takes any text in it for a message still on show, so
  // leftover scene text would send every message to the waiting stack with nothing to take it out
  // again.
  Write(racingUI.raceInfo, "");
  Write(racingUI.countdown, "");
  Write(racingUI.finishedText, "");
  Write(rewardTexts.rewardCurrency, "");
  Write(rewardTexts.rewardVehicle, "");
  Write(rewardTexts.rewardTrack, "");
}

void RaceUI::ConfigureUiBasedOnRaceType() {
  RaceManager* race = RaceManager::instance.get();
  // Without a race controller the panels stay as the scene set them.
  if (!race) return;
  const bool drift = race->_raceType == RaceType::Drift;
  if (driftUI.driftPanel) driftUI.driftPanel->SetActive(drift);
  if (raceResultsPanel) raceResultsPanel->SetActive(!drift);
  if (driftResultsPanel) driftResultsPanel->SetActive(drift);
  if (drift) {
    // The three point targets are written here because DriftRaceUI refreshes only the running
    // points and the multiplier.
    Write(driftUI.goldPoints, engine::FormatN0(race->goldDriftPoints));
    Write(driftUI.silverPoints, engine::FormatN0(race->silverDriftPoints));
    Write(driftUI.bronzePoints, engine::FormatN0(race->bronzeDriftPoints));
  }
}

// Draws in two passes: the race type decides the text lines, then the race state decides what else
// is refreshed. player_ must be set beforehand, because the per-type methods dereference it
// unchecked; OnUpdate ensures that, and a direct call from a test or script has to do the same.
void RaceUI::UpdateUI() {
  RaceManager* race = RaceManager::instance.get();
  if (!race) return;
  switch (race->_raceType) {
    case RaceType::TimeTrial:
      TimeTrialUI();
      break;
    case RaceType::Checkpoints:
      CheckpointRaceUI();
      break;
    case RaceType::Elimination:
      EliminationRaceUI();
      break;
    case RaceType::Drift:
      DriftRaceUI();
      break;
    case RaceType::Circuit:
    case RaceType::LapKnockout:
    case RaceType::SpeedTrap:
      DefaultUI();
      break;
  }
  const bool complete = race->_raceState == RaceState::Complete;
  switch (race->_raceState) {
    case RaceState::StartingGrid:
      ShowStartingGrid();
      break;
    case RaceState::Racing:
      ShowInRaceStandings();
      WrongwayUI();
      break;
    case RaceState::Complete:
      // Asked once on entering the state: asked every frame, a network that becomes ready again
      // would loop ads over the results for ever.
      if (!wasComplete_) AskForRewardedVideo();
      if (race->_raceType == RaceType::Drift)
        ShowDriftResults();
      else
        ShowRaceResults();
      break;
    case RaceState::Replay:
      ShowReplayUI();
      break;
    // These states add nothing of their own, but the texts of the race type above are still
    // refreshed.
    case RaceState::Paused:
    case RaceState::KnockedOut:
      break;
  }
  // Stored after the state switch, so the first Complete frame still sees false and asks for the
  // video. Racing, Complete, Complete gives one request; leaving the state clears the flag, and
  // entering it again asks again.
  wasComplete_ = complete;
}

void RaceUI::AskForRewardedVideo() {
  // Counted before the search, so the number rises even when no active offer exists. The guard
  // works on a component, hence the cast from the offer found.
  ++rewardedVideoRequests;
  if (RewardedVideoOffer* ads = engine::FindActive<RewardedVideoOffer>(world()))
    world().Guard(dynamic_cast<engine::Component*>(ads), "ShowRewardedVideo",
                  [&] { ads->ShowRewardedVideo(); });
}

// ---- per race type

namespace {

// The second number is currentRacers, not the totalRacers that sizes the standings: rank 2 with 6
// current racers reads "Pos 2/6".
std::string PosLine(const Statistics& player) {
  return fmt::format("Pos {}/{}", player.rank, RankManager::instance->currentRacers);
}
std::string LapLine(const Statistics& player, const RaceManager& race) {
  return fmt::format("Lap {}/{}", player.lap, race.totalLaps);
}

}  // namespace

// All six lines are written on each call, so a race type that has no use for one passes an empty
// string and blanks it.
void RaceUI::CommonTexts(const std::string& rankLine, const std::string& lapLine, const std::string& current,
                         const std::string& total, const std::string& previous, const std::string& best) {
  Write(racingUI.rank, rankLine);
  Write(racingUI.lap, lapLine);
  Write(racingUI.currentLapTime, current);
  Write(racingUI.totalTime, total);
  Write(racingUI.previousLapTime, previous);
  Write(racingUI.bestLapTime, best);
}

void RaceUI::DefaultUI() {
  const Statistics& p = *player_;
  // Assigning and appending to the member reuses its storage, so the line can be rebuilt each
  // frame without a fresh allocation once it has grown.
  currentLapText_.assign("Current ").append(p.currentLapTime);
  CommonTexts(PosLine(p), LapLine(p, *RaceManager::instance), currentLapText_, "Total " + p.totalRaceTime,
              GetPrevLapTime(), GetBestLapTime());
}

void RaceUI::TimeTrialUI() {
  const Statistics& p = *player_;
  currentLapText_.assign("Current ").append(p.currentLapTime);
  // A time trial shows the lap number alone, without the total that LapLine adds.
  CommonTexts(PosLine(p), fmt::format("Lap {}", p.lap), currentLapText_, "Total " + p.totalRaceTime,
              GetPrevLapTime(), GetBestLapTime());
}

void RaceUI::CheckpointRaceUI() {
  const Statistics& p = *player_;
  const RaceManager& race = *RaceManager::instance;
  // The total spans the whole race: 12 checkpoints over 3 laps give 36. The clamp keeps a negative
  // lap count from becoming a huge unsigned number.
  const std::size_t all = p.checkpoints.size() * static_cast<std::size_t>(std::max(race.totalLaps, 0));
  CommonTexts(PosLine(p), fmt::format("CP {}/{}", p.checkpoint, all), "Time : " + p.currentLapTime, "", "",
              GetBestLapTime());
}

void RaceUI::EliminationRaceUI() {
  const Statistics& p = *player_;
  const RaceManager& race = *RaceManager::instance;
  // The current-lap line carries the elimination counter here, not the player's lap time.
  CommonTexts(PosLine(p), LapLine(p, race), "Time : " + RaceManager::FormatTime(race.eliminationCounter),
              "Total " + p.totalRaceTime, GetPrevLapTime(), GetBestLapTime());
}

void RaceUI::DriftRaceUI() {
  const Statistics& p = *player_;
  CommonTexts("", LapLine(p, *RaceManager::instance), "Time " + p.currentLapTime, "Total " + p.totalRaceTime,
              GetPrevLapTime(), GetBestLapTime());
  const DriftPointController* drift = driftpointcontroller.get();
  // The lap and time lines are already written by now; a missing scorer only leaves the drift
  // points untouched.
  if (!drift) return;
  Write(driftUI.totalDriftPoints, engine::FormatN0(drift->totalDriftPoints) + " Pts");
  const float current = drift->currentDriftPoints;
  Write(driftUI.currentDriftPoints, current > 0 ? "+ " + engine::FormatN0(current) + " Pts" : "");
  // Low values blank the text instead of showing it: a multiplier of 1 writes nothing, 2 writes "x
  // 2". The current points above vanish in the same way at 0.
  Write(driftUI.driftMultiplier, drift->driftMultiplier >= 2 ? fmt::format("x {}", drift->driftMultiplier) : "");
}

std::string RaceUI::GetPrevLapTime() const {
  const Statistics* p = player_.get();
  // The placeholder covers both an empty player_ and a player with no previous lap time yet.
  return p && !p->prevLapTime.empty() ? "Last " + p->prevLapTime : "Last --:--:--";
}

std::string RaceUI::GetBestLapTime() const {
  // Read every frame: the best lap ever stored for this scene, not this race's.
  engine::PrefStore& store = world().System<engine::Prefs>().store();
  // The scene name follows the prefix directly, so a scene named Harbor reads "BestTimeHarbor".
  // Renaming a scene therefore cuts it off from its stored time.
  bestTimeKey_.assign("BestTime").append(world().activeScene().name());
  return store.HasKey(bestTimeKey_) ? "Best " + store.GetString(bestTimeKey_) : "Best --:--:--";
}

void RaceUI::WrongwayUI() {
  const bool wrong = player_->goingWrongway;
  Write(racingUI.wrongwayText, wrong ? "Wrong Way!" : "");
  if (engine::Image* image = racingUI.wrongwayImage.get()) image->set_enabled(wrong);
}

// ---- standings

void RaceUI::RefreshInRaceStandings() {
  ++standingsRefreshes;
  // A racer alone has no standings to read (the names are never written for one), so no row shows.
  const int racers = RankManager::instance ? RankManager::instance->totalRacers : 0;
  // With six rows, one racer shows none, four racers show the first four, and eight racers show
  // all six.
  const int rowsShown = racers < 2 ? 0 : racers;
  for (std::size_t i = 0; i < racingUI.inRaceStandings.size(); ++i)
    if (engine::SceneObject* row = racingUI.inRaceStandings[i].parent.get())
      row->SetActive(static_cast<int>(i) < rowsShown);
}

void RaceUI::ShowInRaceStandings() {
  const RankManager& ranks = *RankManager::instance;
  std::vector<RacerInfoUI>& rows = racingUI.inRaceStandings;
  if (rows.empty() || ranks.totalRacers < 2) return;
  const bool speedTrap = RaceManager::instance->_raceType == RaceType::SpeedTrap;
  // Row i shows rank entry i. Both limits are needed, since the rank table may hold fewer entries
  // than totalRacers.
  for (std::size_t i = 0; static_cast<int>(i) < ranks.totalRacers && i < ranks.racerRanks.size(); ++i) {
    if (i >= rows.size()) break;  // racers beyond the last row are not listed
    const RankManager::Ranker& entry = ranks.racerRanks[i];
    engine::SceneObject* racer = entry.racer.get();
    const Statistics* stats = racer ? racer->GetComponent<Statistics>() : nullptr;
    // The first entry without a racer or statistics ends the pass, and the rows from there on keep
    // their earlier text and colour.
    if (!stats) break;
    RacerInfoUI& row = rows[i];
    if (row.name) {
      // A copy, so that what is appended below does not pile up in the racer's own details frame
      // after frame.
      std::string name = stats->racerDetails.racerName;
      if (speedTrap) {
        name += fmt::format(" [{} {}", engine::ShortestFloat(entry.speedRecord),
                            world().System<engine::VehicleSettings>().unitName());
      } else if (const auto* score = racer->GetComponent<RacerScore>()) {
        name += fmt::format(" {}", score->Score());
      }
      row.name->text = name;
    }
    // The colour is set again on each pass because racers move between rows: a row the player has
    // just left must return to the normal colour.
    const engine::Color& colour = stats == player_.get() ? racingUI.playerColor : racingUI.normalColor;
    if (row.position) row.position->color = colour;
    if (row.name) row.name->color = colour;
  }
}

// ---- messages

void RaceUI::SetCountDownText(const std::string& value) {
  countdownText = value;
  Write(racingUI.countdown, value);
}

void RaceUI::ShowRaceInfo(const std::string& info, float time, const engine::Color& c) {
  // These fields hold the latest request, which may differ from the message on screen while
  // RaceInfo keeps this one waiting.
  raceInfoText = info;
  raceInfoSeconds = time;
  raceInfoColor = c;
  StartRoutine(RaceInfo(info, time, c));
}

// The arguments are taken by value because the routine lives on across its waits, when a caller's
// string may be gone.
engine::Routine RaceUI::RaceInfo(std::string info, float time, engine::Color c) {
  engine::Ref<engine::Text> line = racingUI.raceInfo;
  if (!line) co_return;
  // One message at a time: a message sent while one shows (or fades) waits on the stack.
  if (!line->text.empty()) {
    // Only the text is kept; the time and colour of a waiting message are dropped here.
    raceInfos.push_back(info);
    co_return;
  }
  // The alpha passed in is ignored: each message starts fully opaque, and the fade counts down
  // from 1.
  engine::Color shown{c.r, c.g, c.b, 1};
  line->text = info;
  line->color = shown;
  co_await engine::WaitSeconds{time};
  while (line) {
    // Alpha falls by 2 a second, so the fade takes about half a second: a frame of 0.02 s takes
    // off 0.04. The loop tests the line again after each wait, as the text may be gone by then.
    shown.a -= 2 * world().time().deltaTime();
    line->color = shown;
    if (shown.a <= 0) break;
    co_await engine::NextFrame{};
  }
  if (!line) co_return;
  // The text must be emptied before the next message is started, or RaceInfo would find the line
  // busy and put that message back on the stack.
  line->text.clear();
  CheckRaceInfoList();
}

void RaceUI::CheckRaceInfoList() {
  // Each message that runs to its end calls this, so the chain goes on until the stack is empty.
  // If B and then C arrive while A shows, the order on screen is A, C, B.
  if (raceInfos.empty()) return;
  // The newest waiting message comes out first, for 2 s in white whatever it was sent with.
  std::string next = std::move(raceInfos.back());
  raceInfos.pop_back();
  StartRoutine(RaceInfo(std::move(next), 2, engine::Color::white()));
}

engine::Routine RaceUI::ShowDriftRaceInfo(std::string info, engine::Color c) {
  engine::Ref<engine::Text> status = driftUI.driftStatus;
  if (!status) co_return;
  // Unlike RaceInfo, this replaces a message still on show at once, keeps the alpha of the given
  // colour and ends without a fade.
  status->text = info;
  status->color = c;
  co_await engine::WaitSeconds{2};
  // No queue: a later message is emptied by this timer too, 2 s after the first.
  if (status) status->text.clear();
}

}  // namespace Kestrel
