#pragma once
// Drift scoring on the player's vehicle in a drift race. While the vehicle slides fast enough it
// collects points and a multiplier that grows with the drift's length; a calm spell banks the
// drift, a hard crash loses it. The banked total decides the medal rank (the rank manager).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
}

namespace Kestrel {

class Car_Controller;
class Statistics;

class DriftPointController : public engine::Behaviour {
 public:
  /// The rear wheels slide sideways this step (written by the vehicle controller).
  bool drifting = false;
  float minDriftSpeed = 10;     // mph
  float driftSuccessTime = 3;   // seconds of calm that bank a drift
  float multiplyRate = 5;       // seconds of drift per multiplier step
  int maxMultiply = 10;
  int driftMultiplier = 1;
  /// Banked points: they rank the racer and the HUD shows them.
  float totalDriftPoints = 0;
  float currentDriftPoints = 0;
  float currentDriftTime = 0;
  float bestDrift = 0;
  float longestDrift = 0;

  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  void SuccessfulDrift();
  void FailedDrift();

  /// A drift's score as it is banked: the raw points rounded once to a whole number, times the
  /// multiplier. The message, bestDrift and the total all use it.
  static float BankedScore(float rawPoints, int multiplier);

 private:
  void ResetDrift();
  void ShowStatus(const char* prefix, float score, bool success);

  engine::Ref<Statistics> stats;
  engine::Ref<Car_Controller> controller;
  engine::Ref<engine::RigidBody> rigid;
  float lastMultiply = 5;
  float driftSuccessCounter = 0;
  float lastcrash = 0;
  bool countedLastDrift = false;
  bool countedFinalDrift = false;
};

}  // namespace Kestrel
