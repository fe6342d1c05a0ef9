// The driver's speed plan and steering: the speed the racer should hold (slower in bends, brake
// zones and spins), the throttle or brake that gets it there, and the steer towards the look-ahead
// point, shifted by the wander or the overtaking offset.
#include <cmath>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/CarController.h"
#include "race/Statistics.h"
#include "vehicles/Car_Controller.h"
#include "vehicles/Motorbike_Controller.h"
#include "vehicles/OpponentControl.h"
#include "vehicles/PerlinNoise.h"

namespace Kestrel {

using engine::Vector3;
using engine::Mathf::Clamp;
using engine::Mathf::Lerp;

// ---------------------------------------------------------------- speed plan

void OpponentControl::ReadControllers() {
  const bool slow = brakezone_ || stats_->knockedOut;
  if (const Car_Controller* car = car_controller_.get()) {
    currentSpeed_ = car->currentSpeed;
    topSpeed_ = slow ? brakeSpeed_ : car->topSpeed;
  }
  if (const Motorbike_Controller* bike = bike_controller_.get()) {
    currentSpeed_ = bike->currentSpeed;
    topSpeed_ = slow ? brakeSpeed_ : bike->topSpeed;
  }
  if (const engine::CarController* bus = physicsCarController_.get()) {
    currentSpeed_ = bus->speed;
    topSpeed_ = slow ? brakeSpeed_ : bus->maxSpeedInUnit();
  }
}

void OpponentControl::Navigate() {
  target_ = stats_->target;
  engine::Transform& racer = transform();
  requiredSpeed_ = topSpeed_;
  // Without a look-ahead point yet (the tracker makes it at its first frame) there is nothing to
  // steer for; the inputs stay as they are.
  engine::Transform* target = target_.get();
  if (!target) return;

  aproachingAngle_ = Vector3::Angle(target->forward(), racer.forward());
  const engine::RigidBody* body = Body();
  spinningAngle_ = (body ? body->angularVelocity().magnitude() : 0.0f) * cautionAmount;
  cautionRequired_ =
      engine::Mathf::InverseLerp(0.0f, cautionAngle, std::max(spinningAngle_, aproachingAngle_));
  requiredSpeed_ = Lerp(topSpeed_, topSpeed_ * cautionSpeed, cautionRequired_);

  const float time = world().time().time();
  const float offset = aiState_ == AiState::Overtaking
                           ? avoidOffset_
                           : maxWanderDistance * (2.0f * PerlinNoise(time * wanderRate, randomValue_) - 1.0f);
  offsetTargetPos_ = target->position() + target->right() * offset;

  throttleSensitvity_ = requiredSpeed_ < currentSpeed_ ? brakeSensitivity : accelerationSensitivity;
  throttle_ = Clamp((requiredSpeed_ - currentSpeed_) * throttleSensitvity_, -1.0f, 1.0f) *
              ((1.0f - accelerationWander) +
               PerlinNoise(time * accelerationFluctationRate_, randomValue_) * accelerationWander);

  steerVector_ = racer.InverseTransformPoint(offsetTargetPos_);
  targetAngle_ = std::atan2(steerVector_.x, steerVector_.z) * 57.29578f;
  newSteer_ = Clamp(targetAngle_ * steerSensitivity, -1.0f, 1.0f) * engine::Mathf::Sign(currentSpeed_);
  FeedInput(throttle_, throttle_, newSteer_);
}

void OpponentControl::FeedInput(float motor, float brake, float steer) {
  float motorOut, brakeOut, steerOut;
  if (reverse_) {
    motorOut = 0.0f;
    brakeOut = 1.0f;
    steerOut = -steer;
  } else {
    motorOut = Clamp(motor, 0.0f, 1.0f);
    brakeOut = -Clamp(brake, -1.0f, 0.0f);
    steerOut = steer;
  }
  // The avoidance steer counts twice: once into the sum and once more as it is written.
  steerOut += avoidanceSteer_;
  const float finalSteer = steerOut + avoidanceSteer_;
  motorOut_ = motorOut;
  brakeOut_ = brakeOut;
  steerOut_ = finalSteer;

  if (Car_Controller* car = car_controller_.get()) {
    car->motorInput = motorOut;
    car->brakeInput = brakeOut;
    car->steerInput = finalSteer;
    car->handbrakeInput = 0.0f;
  }
  if (Motorbike_Controller* bike = bike_controller_.get()) {
    bike->motorInput = motorOut;
    bike->brakeInput = brakeOut;
    bike->steerInput = finalSteer;
  }
  if (engine::CarController* bus = physicsCarController_.get()) {
    bus->gasInput = motorOut;
    bus->brakeInput = brakeOut;
    bus->steerInput = finalSteer;
    bus->handbrakeInput = 0.0f;
  }
}

}  // namespace Kestrel
