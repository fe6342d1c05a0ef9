#include "bus/PickPassengers.h"

#include <algorithm>

#include "bus/BusPrefs.h"
#include "bus/BusStation.h"
#include "bus/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/TextFormat.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/FindByType.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"
#include "frontend/LevelStatics.h"
#include "frontend/UnlockStatus.h"
#include "hud/RaceUI.h"
#include "race/ProgressTracker.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"

namespace {

// The HUD's next-level button on the race-complete panel, when the HUD has one.
void ShowNextLevelButton(bool show) {
  Kestrel::RaceUI* ui = Kestrel::RaceUI::instance.get();
  if (!ui) return;
  if (engine::SceneObject* button = ui->nextBtn.get()) button->SetActive(show);
}

// The results panel's reward line in the bus game: the cash the level paid into "CASH", which is
// what the store spends. The race kit's own line (its currency, which the bus game never shows)
// is written by the race's end just before and is replaced here.
void ShowLevelCash(int cash) {
  Kestrel::RaceUI* ui = Kestrel::RaceUI::instance.get();
  if (!ui) return;
  if (engine::Text* line = ui->rewardTexts.rewardCurrency.get()) line->text = "Cash earned : " + engine::FormatN0(cash);
}

}  // namespace

void PickPassengers::OnStart() {
  numberOfPassengersPicked = 0;
}

// Half a lap of the race's completion: a real finish-line crossing comes after a whole one.
float PickPassengers::MinimumCompletion() const {
  const Kestrel::RaceManager* race = Kestrel::RaceManager::instance.get();
  const int laps = race ? std::max(1, race->totalLaps) : 1;
  return 50.0f / static_cast<float>(laps);
}

void PickPassengers::OnTriggerEnter(engine::Collider& other) {
  Kestrel::Statistics* stats = GetComponent<Kestrel::Statistics>();
  // A bus going the wrong way serves no station and finishes nothing.
  if (stats && stats->goingWrongway) return;
  engine::SceneObject& object = other.gameObject();
  if (object.CompareTag("PickPassenger")) {
    if (BusStation* station = object.GetComponentInParent<BusStation>()) {
      if (!station->served()) {
        station->PickPassengers();
        numberOfPassengersPicked += station->numOfPassengers;
      }
    }
  }
  if (object.CompareTag("FinishLine")) FinishLine();
}

void PickPassengers::FinishLine() {
  Kestrel::Statistics& stats =
      engine::Ref<Kestrel::Statistics>(GetComponent<Kestrel::Statistics>()).Require();
  const Kestrel::ProgressTracker* progress = GetComponent<Kestrel::ProgressTracker>();
  // Only a lap driven round the route counts: a bus put back on the route at the finish-line node
  // (a stuck respawn early in the lap) drops into the line having covered a sliver of it.
  if (progress && progress->raceCompletion < MinimumCompletion()) return;
  engine::World& w = world();
  // A bus that has already decided its level (or failed it on time) is not paid again when it
  // comes round once more under AI control.
  // Only a bus level pays and unlocks: a bus raced in the kit's arcade carries this counter too,
  // and the level statics still hold the last bus level played.
  const bool inBusLevel = engine::FindActive<GameManager>(w) != nullptr;
  const bool decides = inBusLevel && !levelDecided_ && !LevelStatics::Of(w).isLevelFailed && progress &&
                       progress->raceCompletion > 0.0f && gameObject().CompareTag("Player");
  int paid = -1;  // the cash this crossing pays, once the level is decided
  if (decides) {
    levelDecided_ = true;
    LevelStatics& level = LevelStatics::Of(w);
    if (stats.rank == 1) {
      const int next = level.currentLevel + 1;
      if (BusPrefs::GetLevelUnlockStatus(w, next) == UnlockStatus::kLocked)
        BusPrefs::SetLevelUnlockStatus(w, next, UnlockStatus::kUnlocked);
      ShowNextLevelButton(level.currentLevel != level.totalLevels);
      BusPrefs::SetCash(w, BusPrefs::GetCash(w) + level.levelCash);
      paid = level.levelCash;
      engine::Log::Info("Level {} won: {} cash paid", level.currentLevel, level.levelCash);
    } else {
      ShowNextLevelButton(false);
      paid = 0;
    }
  }
  stats.FinishRace();
  if (paid >= 0) ShowLevelCash(paid);
}

BUSGAME_REFLECT(PickPassengers) {
  type.Base<engine::Behaviour>().Field("numberOfPassengersPicked", &PickPassengers::numberOfPassengersPicked);
}
