#pragma once
// The computer driver of a racer. It steers for the racer's look-ahead point on the route, shifted
// sideways by a slow wander or, while overtaking, away from the racer being passed; sets throttle
// and brake from a speed that drops in bends, in brake zones and when knocked out; avoids other
// racers with seven ray sensors; backs up when stuck and asks for a respawn when stuck too long;
// and fires nitro at nitro triggers by chance. It drives whichever controller the racer carries:
// the kit's car or motorbike, or the vehicle package's car controller (the bus).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"

namespace engine {
class CarController;
class RigidBody;
}  // namespace engine

namespace Kestrel {

class Statistics;
class Car_Controller;
class Motorbike_Controller;

class OpponentControl : public engine::Behaviour {
 public:
  enum class AiDifficulty { Custom = 0, Easy = 1, Meduim = 2, Hard = 3 };
  enum class AiState { FollowingPath = 0, Overtaking = 1 };

  AiDifficulty difficulty = AiDifficulty::Meduim;

  // ---- tuning (some set by the difficulty preset)
  float accelerationSensitivity = 1.0f;
  float accelerationWander = 0.1f;
  float brakeSensitivity = 1.0f;
  float steerSensitivity = 0.01f;
  float avoidanceSensitivity = 0.1f;
  float maxWanderDistance = 3.0f;
  float wanderRate = 0.1f;
  float cautionSpeed = 0.3f;
  float overtakeStrength = 1.5f;
  float nitroProbability = 0.5f;
  float cautionAngle = 45.0f;
  float cautionAmount = 30.0f;
  float maxOvertakeTime = 5.0f;
  bool randomBehaviour = true;
  float forwardDistance = 18.0f;
  float forwardLateralDistance = 1.5f;
  float sidewayDistance = 2.5f;
  float angleDistance = 8.0f;
  float sensorHeight = 0.0f;
  float respawnTime = 10.0f;

  /// Custom changes nothing; any other value becomes `difficulty` and applies its preset.
  void SetDifficulty(AiDifficulty value);

  void OnCreate() override;
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  engine::Routine Reverse();
  engine::Routine Overtake();
  engine::Routine Nitro(float duration);

  // ---- working state, read by tests and the HUD's debug view
  AiState aiState() const { return aiState_; }
  float requiredSpeed() const { return requiredSpeed_; }
  float currentSpeed() const { return currentSpeed_; }
  float topSpeed() const { return topSpeed_; }
  float throttle() const { return throttle_; }
  float newSteer() const { return newSteer_; }
  float avoidanceSteer() const { return avoidanceSteer_; }
  float avoidOffset() const { return avoidOffset_; }
  float stuckTimer() const { return stuckTimer_; }
  int respawnRequests() const { return respawnRequests_; }
  float brakeSpeed() const { return brakeSpeed_; }
  bool reversing() const { return reverse_; }
  bool inBrakezone() const { return brakezone_; }
  bool somethingFront() const { return somethingFront_; }
  bool somethingLeft() const { return somethingLeft_; }
  bool somethingRight() const { return somethingRight_; }
  float accelerationFluctationRate() const { return accelerationFluctationRate_; }
  engine::Transform* overtakeTarget() const { return overtakeTarget_.get(); }

  // The driver's last outputs, as written into the controllers.
  float motorOut() const { return motorOut_; }
  float brakeOut() const { return brakeOut_; }
  float steerOut() const { return steerOut_; }

 private:
  // speed plan and steering (OpponentSpeedPlan.cpp)
  void ReadControllers();
  void Navigate();
  void FeedInput(float motor, float brake, float steer);
  // sensors and overtaking (OpponentSensors.cpp)
  void Sensors();
  void BeginOvertake(engine::Transform& target);
  void EndOvertake();
  bool IsRacer(const engine::Collider& hit) const;
  // stuck recovery (OpponentRecovery.cpp)
  void StuckTest();
  engine::RigidBody* Body() const;

  AiState aiState_ = AiState::FollowingPath;
  engine::Ref<Statistics> stats_;
  engine::Ref<Car_Controller> car_controller_;
  engine::Ref<Motorbike_Controller> bike_controller_;
  engine::Ref<engine::CarController> physicsCarController_;
  engine::Ref<engine::RigidBody> body_;
  float accelerationFluctationRate_ = 0.5f;
  engine::Ref<engine::Transform> target_;
  engine::Ref<engine::Transform> overtakeTarget_;
  engine::Vector3 offsetTargetPos_;
  engine::Vector3 steerVector_;
  float newSteer_ = 0;
  float avoidanceSteer_ = 0;
  float avoidOffset_ = 0;
  float randomValue_ = 0;
  float requiredSpeed_ = 0;
  float aproachingAngle_ = 0;
  float spinningAngle_ = 0;
  float cautionRequired_ = 0;
  float throttleSensitvity_ = 0;
  float throttle_ = 0;
  float targetAngle_ = 0;
  float stuckTimer_ = 0;
  float reverseTimer_ = 0;
  float topSpeed_ = 0;
  float currentSpeed_ = 0;
  float brakeSpeed_ = 50;
  float overtakeCounter_ = 0;
  bool overtakeNow_ = false;
  bool reverse_ = false;
  bool somethingFront_ = false;
  bool somethingLeft_ = false;
  bool somethingRight_ = false;
  bool brakezone_ = false;
  int respawnRequests_ = 0;
  float motorOut_ = 0;
  float brakeOut_ = 0;
  float steerOut_ = 0;
};

}  // namespace Kestrel
