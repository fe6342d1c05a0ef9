// Stuck recovery: a racer that stays slow behind something backs up for a while, and one that
// stays stuck too long asks the race to put it back at the last route node it passed.
#include "engine/core/World.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "vehicles/OpponentControl.h"

namespace Kestrel {

namespace {

constexpr float kStuckSpeed = 3.0f;
constexpr float kStuckReverseAfter = 3.0f;
constexpr float kReverseDuration = 3.0f;

}  // namespace

void OpponentControl::StuckTest() {
  RaceManager* race = RaceManager::instance.get();
  if (!race || !race->raceStarted || !stats_ || stats_->finishedRace || stats_->knockedOut) return;
  if (currentSpeed_ <= kStuckSpeed) {
    stuckTimer_ += world().time().deltaTime();
    if (stuckTimer_ >= kStuckReverseAfter && !reverse_ && somethingFront_) StartRoutine(Reverse());
  } else {
    stuckTimer_ = 0.0f;
  }
  if (stuckTimer_ >= respawnTime) {
    stuckTimer_ = 0.0f;
    if (engine::Transform* node = stats_->lastPassedNode.get()) {
      ++respawnRequests_;
      race->RespawnRacer(transform(), *node, 3.0f);
    }
  }
}

engine::Routine OpponentControl::Reverse() {
  reverse_ = true;
  while (reverse_) {
    if (reverseTimer_ < kReverseDuration) {
      reverseTimer_ += world().time().deltaTime();
    } else {
      reverse_ = false;
      reverseTimer_ = 0.0f;
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace Kestrel
