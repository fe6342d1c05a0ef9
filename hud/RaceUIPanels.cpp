// The panel side of the HUD: which panel shows in which race state, the starting grid, the
// results tables, the failure and reward texts, the screen fades and the button handlers.
#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/TextFormat.h"
#include "engine/reflect/FindByType.h"
#include "engine/scenes/SceneManager.h"
#include "engine/vehicle/VehicleSettings.h"
#include "hud/RaceUI.h"
#include "race/DriftPointController.h"
#include "race/RaceManager.h"
#include "race/RaceOutcome.h"
#include "race/RacerScore.h"
#include "race/RankManager.h"
#include "race/Statistics.h"
#include "replay/ReplayManager.h"

namespace Kestrel {

namespace {

using RaceType = RaceManager::RaceType;
using RaceState = RaceManager::RaceState;

void Show(const ObjectRef& panel, bool shown) {
  if (engine::SceneObject* p = panel.get()) p->SetActive(shown);
}

void Write(const TextRef& text, const std::string& value) {
  if (engine::Text* t = text.get()) t->text = value;
}

template <class R>
float ReplayPercent(const R& replay) {
  if constexpr (requires { replay.ReplayPercent(); })
    return static_cast<float>(replay.ReplayPercent());
  else if constexpr (requires { replay.ReplayPercent; })
    return static_cast<float>(replay.ReplayPercent);
  else
    return 0;
}

}  // namespace

void RaceUI::UpdateUIPanels() {
  ++panelRefreshes;
  RaceManager* race = RaceManager::instance.get();
  if (!race) return;
  const RaceState state = race->_raceState;
  Show(startingGridPanel, state == RaceState::StartingGrid);
  Show(racePanel, state == RaceState::Racing);
  Show(pausePanel, state == RaceState::Paused);
  Show(failRacePanel, state == RaceState::KnockedOut);
  Show(raceCompletePanel, state == RaceState::Complete);
  Show(replayPanel, state == RaceState::Replay);
  if (state != RaceState::Complete) return;
  // A race the game calls failed (the bus level ran out of time) shows the failure panel in place
  // of the results. Both panels belong to every race scene; a scene without them is reported, not
  // half-shown.
  const RaceOutcome* outcome = engine::FindActive<RaceOutcome>(world());
  const bool failed = outcome && outcome->PlayerRaceFailed();
  if (!raceResultsPanel || !failedPanel)
    engine::Log::Error("{}: the race-complete state needs both 'raceResultsPanel' and 'failedPanel'",
                       Describe());
  // A drift race shows its points in place of the table of places (set up with the race type),
  // which would otherwise lie under them.
  Show(raceResultsPanel, !failed && race->_raceType != RaceType::Drift);
  Show(failedPanel, failed);
}

void RaceUI::ShowStartingGrid() {
  if (startingGrid.empty()) return;
  const RankManager& ranks = *RankManager::instance;
  for (std::size_t i = 0;
       static_cast<int>(i) < ranks.totalRacers && i < startingGrid.size() && i < ranks.racerRanks.size();
       ++i) {
    engine::SceneObject* racer = ranks.racerRanks[i].racer.get();
    const Statistics* stats = racer ? racer->GetComponent<Statistics>() : nullptr;
    if (!stats) break;
    RacerInfoUI& row = startingGrid[i];
    Write(row.position, std::to_string(stats->rank));
    Write(row.name, stats->racerDetails.racerName);
    Write(row.vehicleName, stats->racerDetails.vehicleName);
  }
}

void RaceUI::ShowRaceResults() {
  if (raceResults.empty()) return;
  const RankManager& ranks = *RankManager::instance;
  const bool speedTrap = RaceManager::instance->_raceType == RaceType::SpeedTrap;
  // In a scored race (the game counts a score for its racers) the vehicle column shows the scores.
  const bool scored =
      std::any_of(ranks.racerRanks.begin(), ranks.racerRanks.end(), [](const RankManager::Ranker& r) {
        const engine::SceneObject* racer = r.racer.get();
        return racer && racer->GetComponent<RacerScore>();
      });
  for (std::size_t i = 0;
       static_cast<int>(i) < ranks.totalRacers && i < raceResults.size() && i < ranks.racerRanks.size();
       ++i) {
    const RankManager::Ranker& entry = ranks.racerRanks[i];
    engine::SceneObject* racer = entry.racer.get();
    const Statistics* stats = racer ? racer->GetComponent<Statistics>() : nullptr;
    if (!stats) break;
    RacerInfoUI& row = raceResults[i];
    Write(row.position, std::to_string(stats->rank));
    std::string name = stats->racerDetails.racerName;
    if (speedTrap)
      name += fmt::format(" [{} {}", engine::ShortestFloat(entry.speedRecord),
                          world().System<engine::VehicleSettings>().unitName());
    Write(row.name, name);
    std::string total = "Running...";
    if (stats->knockedOut)
      total = "Knocked Out";
    else if (stats->finishedRace)
      total = stats->totalRaceTime;
    Write(row.totalTime, total);
    Write(row.bestLapTime, stats->bestLapTime.empty() ? "--:--:--" : stats->bestLapTime);
    if (scored) {
      // Each racer shows its own score; a racer that carries none shows a dash rather than the
      // score of the racer above it.
      const auto* score = racer->GetComponent<RacerScore>();
      Write(row.vehicleName, score ? std::to_string(score->Score()) : "-");
    } else {
      Write(row.vehicleName, stats->racerDetails.vehicleName);
    }
  }
}

void RaceUI::ShowDriftResults() {
  const DriftPointController* drift = driftpointcontroller.get();
  if (!drift) return;
  const Statistics* stats = drift->GetComponent<Statistics>();
  Write(driftResults.totalPoints, "Total Points : " + engine::FormatN0(drift->totalDriftPoints));
  if (stats) Write(driftResults.driftRaceTime, "Time : " + stats->totalRaceTime);
  Write(driftResults.bestDrift, "Best Drift : " + engine::FormatN0(drift->bestDrift) + " pts");
  Write(driftResults.longestDrift, "Longest Drift : " + engine::FormatFixed(drift->longestDrift, 2) + " s");
  // In a drift race the rank is the medal rank 1..4; 4 (no threshold reached) shows bronze too.
  const int rank = stats ? stats->rank : 0;
  if (engine::Image* gold = driftResults.gold.get()) gold->gameObject().SetActive(rank == 1);
  if (engine::Image* silver = driftResults.silver.get()) silver->gameObject().SetActive(rank == 2);
  if (engine::Image* bronze = driftResults.bronze.get()) bronze->gameObject().SetActive(rank > 2);
}

void RaceUI::ShowReplayUI() {
  engine::Image* bar = progressBar.get();
  ReplayManager* replay = ReplayManager::instance.get();
  if (bar && replay) bar->set_fillAmount(ReplayPercent(*replay));
}

void RaceUI::SetFailRace(const std::string& title, const std::string& reason) {
  failTitle = title;
  failReason = reason;
  Write(failTitleLabel, title);
  Write(failReasonLabel, reason);
}

void RaceUI::DisableRacePanelChildren() {
  racePanelChildrenHidden = true;
  engine::Text* finished = racingUI.finishedText.get();
  engine::SceneObject* panel = racePanel.get();
  if (!finished || !panel) return;
  engine::SceneObject& keep = finished->gameObject();
  // Everything on the panel goes but the finished word; a group that holds the word stays open
  // and only its other children go.
  std::function<void(engine::SceneObject&)> hide = [&](engine::SceneObject& object) {
    for (const auto& child : object.children()) {
      if (child.get() == &keep) continue;
      if (keep.transform().IsChildOf(child->transform()))
        hide(*child);
      else if (child->activeSelf())
        child->SetActive(false);
    }
  };
  hide(*panel);
}

void RaceUI::SetFinishedText(const std::string& word) {
  finishedText = word;
  Write(racingUI.finishedText, word);
}

void RaceUI::SetRewardText(const std::string& currency, const std::string& vehicleUnlock,
                           const std::string& trackUnlock) {
  // A line is written only for a reward that was won, so that successive payouts fill different
  // lines and the rest stay as ClearUI left them.
  if (!currency.empty()) {
    rewardCurrencyText = currency;
    Write(rewardTexts.rewardCurrency, "You won : " + currency + " Cr");
  }
  if (!vehicleUnlock.empty()) {
    rewardVehicleText = vehicleUnlock;
    Write(rewardTexts.rewardVehicle, "You Unlocked : " + vehicleUnlock);
  }
  if (!trackUnlock.empty()) {
    rewardTrackText = trackUnlock;
    Write(rewardTexts.rewardTrack, "You Unlocked : " + trackUnlock);
  }
}

// ---- fades

engine::Routine RaceUI::ScreenFadeOut(float speed) {
  fadeOutSpeed = speed;
  engine::Ref<engine::Image> overlay = screenFade;
  if (!overlay) co_return;
  engine::Color c = overlay->color;
  // Only a clear overlay fades out: one that is partly shown is some other fade's.
  if (c.a > 0) co_return;
  c.a = 1;
  overlay->color = c;
  overlay->gameObject().SetActive(true);
  co_await engine::NextFrame{};
  while (overlay) {
    c.a -= speed * world().time().deltaTime();
    overlay->color = c;
    if (c.a <= 0) break;
    co_await engine::NextFrame{};
  }
}

engine::Routine RaceUI::ScreenFadeIn(float speed, std::string scene) {
  engine::Ref<engine::Image> overlay = screenFade;
  if (!overlay) {
    LoadScene(scene);
    co_return;
  }
  engine::Color c = overlay->color;
  c.a = 0;
  overlay->color = c;
  overlay->gameObject().SetActive(true);
  while (overlay) {
    c.a += speed * world().time().deltaTime();
    overlay->color = c;
    co_await engine::NextFrame{};
    if (c.a >= 1) break;
  }
  LoadScene(scene);
}

void RaceUI::LoadScene(const std::string& scene) {
  world().System<engine::SceneManager>().LoadScene(scene);
}

// ---- buttons

void RaceUI::StartCountDown(float time) {
  StartRoutine(RaceManager::instance->Countdown(time));
}

void RaceUI::PauseResume() {
  RaceManager::instance->PauseRace();
}

void RaceUI::Respawn() {
  RaceManager* race = RaceManager::instance.get();
  if (!race) return;
  engine::SceneObject& player = engine::Ref<engine::SceneObject>(world().FindWithTag("Player")).Require();
  Statistics& stats = engine::Ref<Statistics>(player.GetComponent<Statistics>()).Require();
  race->RespawnRacer(player.transform(), *stats.lastPassedNode, 3);
}

void RaceUI::Restart() {
  RaceManager* race = RaceManager::instance.get();
  // Resumed first: the fade waits in scaled time and would never end in a paused game.
  if (race && race->_raceState == RaceState::Paused) PauseResume();
  const std::string scene = world().activeScene().name();
  if (fadeOnExit && screenFade)
    StartRoutine(ScreenFadeIn(fadeSpeed * 2, scene));
  else
    LoadScene(scene);
}

void RaceUI::Exit() {
  RaceManager* race = RaceManager::instance.get();
  if (race && race->_raceState == RaceState::Paused) PauseResume();
  if (fadeOnExit && screenFade)
    StartRoutine(ScreenFadeIn(fadeSpeed * 2, menuScene));
  else
    LoadScene(menuScene);
}

// The game decides where the next race is (the bus game: the level selection, a level further on).
void RaceUI::Next() {
  RaceOutcome* outcome = engine::FindActive<RaceOutcome>(world());
  const std::string scene = outcome ? outcome->NextRace() : std::string();
  if (!scene.empty()) StartRoutine(ScreenFadeIn(fadeSpeed * 2, scene));
}

}  // namespace Kestrel
