/*
 * Scores the drifts of one vehicle while the race is running. Each update either adds to the open
 * drift, counts calm time, or banks the drift once the calm has lasted long enough. Banking
 * multiplies the raw points, updates the records and the total, and clears the drift; a hard
 * collision clears it without banking. The flag countedLastDrift tells whether a drift is still
 * waiting to be banked, and every outcome is shown through the race UI if there is one.
 */
#include "race/DriftPointController.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/math/TextFormat.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Reflect.h"
#include "hud/RaceUI.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "vehicles/Car_Controller.h"
#include "vehicles/Motorbike_Controller.h"

namespace Kestrel {

namespace {

constexpr float kMetresPerSecondToMph = 2.237f;
constexpr float kPointsPerSecond = 500;
constexpr float kCrashSpeed = 5;  // m/s of relative speed that loses a drift

}  // namespace

void DriftPointController::OnEnable() {
  // Motorbikes do not score drifts.
  if (GetComponent<Motorbike_Controller>()) set_enabled(false);
}

void DriftPointController::OnStart() {
  controller = GetComponent<Car_Controller>();
  stats = GetComponent<Statistics>();
  rigid = GetComponent<engine::RigidBody>();
  // No drift is open at the start, so the first calm spell has nothing to bank.
  countedLastDrift = true;
  driftMultiplier = 1;
  lastMultiply = multiplyRate;
}

void DriftPointController::OnUpdate() {
  const RaceManager* race = RaceManager::instance.get();
  if (!race || race->_raceState != RaceManager::RaceState::Racing) return;
  const float dt = world().time().deltaTime();
  const bool finished = stats && stats->finishedRace;

  // A finished racer scores nothing more (the AI may drive it on); its last drift is banked once.
  if (!finished) {
    // Without a rigid body the speed reads as zero, and no drift can score.
    const float speed = rigid ? rigid->velocity().magnitude() * kMetresPerSecondToMph : 0.0f;
    const bool wrongway = stats && stats->goingWrongway;
    if (drifting && speed > minDriftSpeed && !wrongway) {
      // On a penalty surface the drift is frozen, not ended: neither its points and time nor the
      // calm counter move.
      if (controller && controller->onPenaltySurface) return;
      countedLastDrift = false;
      currentDriftPoints += kPointsPerSecond * dt;
      // Sliding again before the calm time is up restarts the calm count and continues the same
      // drift, points and multiplier kept.
      driftSuccessCounter = 0;
      currentDriftTime += dt;
      // With a rate of 5 the multiplier becomes 2 just after 5 seconds, 3 after 10, and reaches a
      // maximum of 10 after 45.
      if (driftMultiplier < maxMultiply && currentDriftTime > lastMultiply) {
        ++driftMultiplier;
        lastMultiply += multiplyRate;
      }
    } else if (driftSuccessCounter < driftSuccessTime) {
      driftSuccessCounter += dt;
    } else if (!countedLastDrift) {
      // Set before banking, so one calm spell banks a drift once however long it lasts.
      countedLastDrift = true;
      SuccessfulDrift();
    }
  }

  // After the finish an open drift is banked at once, without waiting for the calm time.
  if (finished && currentDriftPoints > 0 && !countedFinalDrift) {
    countedFinalDrift = true;
    SuccessfulDrift();
  }
}

// Raw 1234.6 at multiplier 3 gives 1235 * 3 = 3705.
float DriftPointController::BankedScore(float rawPoints, int multiplier) {
  return std::round(rawPoints) * static_cast<float>(multiplier);
}

void DriftPointController::SuccessfulDrift() {
  // A crash clears the points but leaves countedLastDrift false, so the next calm spell can arrive
  // here with nothing to bank.
  if (currentDriftPoints <= 0) return;
  const float score = BankedScore(currentDriftPoints, driftMultiplier);
  if (currentDriftTime > longestDrift) longestDrift = currentDriftTime;
  if (score > bestDrift) bestDrift = score;
  ShowStatus("+ ", score, true);
  totalDriftPoints += score;
  // Must come last, as the score and the records above are taken from the values it clears.
  ResetDrift();
}

// Points banked earlier stay in the total; only the open drift is lost.
void DriftPointController::FailedDrift() {
  ShowStatus("Drift Failed!", 0, false);
  ResetDrift();
}

// The next multiplier threshold goes back together with the drift time, since the two are compared
// with each other.
void DriftPointController::ResetDrift() {
  currentDriftPoints = 0;
  currentDriftTime = 0;
  driftMultiplier = 1;
  lastMultiply = multiplyRate;
}

void DriftPointController::ShowStatus(const char* prefix, float score, bool success) {
  RaceUI* ui = RaceUI::instance.get();
  // Without a race UI only the message is dropped; scoring goes on the same.
  if (!ui) return;
  const std::string text = success ? prefix + engine::FormatN0(score) : std::string(prefix);
  // The message routine runs on this component, so it ends with the vehicle.
  StartRoutine(ui->ShowDriftRaceInfo(text, success ? engine::Color::green() : engine::Color::red()));
}

void DriftPointController::OnCollisionEnter(const engine::Collision& collision) {
  const float now = world().time().time();
  if (now <= lastcrash) return;
  // Holds the time until which further contacts are ignored: one at 12.0 blocks the rest up to
  // 13.0. A light contact starts this wait too.
  lastcrash = now + 1;  // a crash counts at most once a second
  // The drift time stays above zero through the calm spell, so a crash can still lose a drift that
  // is not banked yet.
  if (currentDriftTime > 0 && collision.relativeVelocity.magnitude() >= kCrashSpeed) FailedDrift();
}

}  // namespace Kestrel

BUSGAME_REFLECT(Kestrel::DriftPointController) {
  using Kestrel::DriftPointController;
  type.Base<engine::Behaviour>()
      .Field("drifting", &DriftPointController::drifting)
      .Field("minDriftSpeed", &DriftPointController::minDriftSpeed)
      .Field("driftSuccessTime", &DriftPointController::driftSuccessTime)
      .Field("multiplyRate", &DriftPointController::multiplyRate)
      .Field("maxMultiply", &DriftPointController::maxMultiply)
      .Field("driftMultiplier", &DriftPointController::driftMultiplier)
      .Field("totalDriftPoints", &DriftPointController::totalDriftPoints)
      .Field("currentDriftPoints", &DriftPointController::currentDriftPoints)
      .Field("currentDriftTime", &DriftPointController::currentDriftTime)
      .Field("bestDrift", &DriftPointController::bestDrift)
      .Field("longestDrift", &DriftPointController::longestDrift)
      .Operation("SuccessfulDrift", &DriftPointController::SuccessfulDrift)
      .Operation("FailedDrift", &DriftPointController::FailedDrift);
}
