#include "vehicles/OpponentControl.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Reflect.h"
#include "engine/vehicle/CarController.h"
#include "race/Brakezone.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "vehicles/Car_Controller.h"
#include "vehicles/Motorbike_Controller.h"
#include "vehicles/PerlinNoise.h"

namespace Kestrel {

using engine::Vector3;
using engine::Mathf::Clamp;
using engine::Mathf::Lerp;

namespace {

constexpr float kStuckSpeed = 3.0f;
constexpr float kStuckReverseAfter = 3.0f;
constexpr float kReverseDuration = 3.0f;
constexpr float kNitroDuration = 5.0f;

// +1 for zero and above, -1 below zero.
float SignOf(float value) {
  return value >= 0.0f ? 1.0f : -1.0f;
}

bool HasStatisticsAtRoot(const engine::Transform& t) {
  return t.root().GetComponent<Statistics>() != nullptr;
}

}  // namespace

// ---------------------------------------------------------------- set-up

void OpponentControl::SetDifficulty(AiDifficulty value) {
  if (value == AiDifficulty::Custom) return;
  difficulty = value;
  engine::Random& random = world().random();
  switch (value) {
    case AiDifficulty::Easy:
      accelerationSensitivity = 0.5f;
      brakeSensitivity = 0.5f;
      accelerationWander = random.Range(0.5f, 0.75f);
      nitroProbability = random.Range(0.0f, 0.25f);
      break;
    case AiDifficulty::Meduim:
      accelerationSensitivity = 0.8f;
      brakeSensitivity = 0.8f;
      accelerationWander = random.Range(0.1f, 0.25f);
      nitroProbability = random.Range(0.25f, 0.75f);
      break;
    case AiDifficulty::Hard:
      accelerationSensitivity = 1.0f;
      brakeSensitivity = 1.0f;
      accelerationWander = 0.0f;
      nitroProbability = random.Range(0.5f, 1.0f);
      break;
    case AiDifficulty::Custom:
      break;
  }
}

void OpponentControl::OnCreate() {
  stats_ = GetComponent<Statistics>();
  car_controller_ = GetComponent<Car_Controller>();
  bike_controller_ = GetComponent<Motorbike_Controller>();
  physicsCarController_ = GetComponent<engine::CarController>();
  body_ = gameObject().GetComponentInParent<engine::RigidBody>();
  randomValue_ = world().random().Value() * 100.0f;
  // The package's controller takes its inputs from this driver from now on; a driver that
  // starts disabled waits in the template and leaves them to the player until the race hands
  // it the bus (AIMode switches both).
  if (!enabled()) return;
  if (engine::CarController* bus = physicsCarController_.get()) bus->externalController = true;
}

void OpponentControl::OnStart() {
  SetDifficulty(difficulty);
  if (randomBehaviour) {
    wanderRate = world().random().Range(0.01f, 0.25f);
    accelerationFluctationRate_ = world().random().Range(0.1f, 1.0f);
  }
}

engine::RigidBody* OpponentControl::Body() const {
  if (engine::RigidBody* body = body_.get()) return body;
  return gameObject().GetComponentInParent<engine::RigidBody>();
}

// ---------------------------------------------------------------- driving (physics step)

void OpponentControl::OnPhysicsStep() {
  if (!stats_) return;
  ReadControllers();
  Navigate();
}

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
  newSteer_ = Clamp(targetAngle_ * steerSensitivity, -1.0f, 1.0f) * SignOf(currentSpeed_);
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

// ---------------------------------------------------------------- sensors and stuck test (frame)

void OpponentControl::OnUpdate() {
  Sensors();
  StuckTest();
}

bool OpponentControl::IsRacer(const engine::Collider& hit) const {
  static constexpr const char* kIgnoreLayer = "IgnoreCollision";
  const int ignore = world().layers().NameToLayer(kIgnoreLayer);
  if (ignore >= 0 && hit.gameObject().layer() == ignore) return false;
  return HasStatisticsAtRoot(hit.transform());
}

void OpponentControl::Sensors() {
  avoidanceSteer_ = 0.0f;
  somethingFront_ = somethingLeft_ = somethingRight_ = false;
  const engine::Transform& racer = transform();
  const Vector3 up = racer.up();
  const Vector3 forward = racer.forward();
  const Vector3 right = racer.right();
  const Vector3 origin = racer.position() + up * sensorHeight;
  engine::World& w = world();
  const engine::RigidBody* own = Body();

  auto cast = [&](const Vector3& from, const Vector3& direction, float reach) -> engine::Collider* {
    engine::RaycastOptions options;
    options.maxDistance = reach;
    options.triggers = engine::QueryTriggerInteraction::Ignore;
    options.ignoreBody = own;
    auto hit = engine::Physics::Raycast(w, from, direction, options);
    return hit ? hit->collider : nullptr;
  };

  const float avoid = 0.5f * avoidanceSensitivity;
  // Centre.
  if (engine::Collider* hit = cast(origin, forward, forwardDistance)) {
    somethingFront_ = true;
    if (IsRacer(*hit)) {
      engine::Transform& other = hit->transform().root();
      overtakeTarget_ = &other;
      if (aiState_ != AiState::Overtaking) BeginOvertake(other);
    }
  }
  // Front right and front left.
  if (cast(origin + right * forwardLateralDistance, forward, forwardDistance)) somethingFront_ = true;
  if (cast(origin - right * forwardLateralDistance, forward, forwardDistance)) somethingFront_ = true;
  // Angled right and left.
  const Vector3 angledRight = engine::Quaternion::AngleAxis(30.0f, up) * forward;
  const Vector3 angledLeft = engine::Quaternion::AngleAxis(-30.0f, up) * forward;
  if (engine::Collider* hit = cast(origin, angledRight, angleDistance)) {
    somethingRight_ = true;
    if (IsRacer(*hit)) avoidanceSteer_ = -avoid;
  }
  if (engine::Collider* hit = cast(origin, angledLeft, angleDistance)) {
    somethingLeft_ = true;
    if (IsRacer(*hit)) avoidanceSteer_ = avoid;
  }
  // Side right and left; the left-hand sensors run last and have the last word.
  if (engine::Collider* hit = cast(origin, right, sidewayDistance)) {
    somethingRight_ = true;
    if (IsRacer(*hit)) avoidanceSteer_ = -avoid;
  }
  if (engine::Collider* hit = cast(origin, -right, sidewayDistance)) {
    somethingLeft_ = true;
    if (IsRacer(*hit)) avoidanceSteer_ = avoid;
  }
}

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

// ---------------------------------------------------------------- routines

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

void OpponentControl::BeginOvertake(engine::Transform& target) {
  overtakeTarget_ = &target;
  StartRoutine(Overtake());
}

void OpponentControl::EndOvertake() {
  aiState_ = AiState::FollowingPath;
  overtakeNow_ = false;
  overtakeCounter_ = 0.0f;
}

engine::Routine OpponentControl::Overtake() {
  aiState_ = AiState::Overtaking;
  overtakeNow_ = true;
  while (overtakeNow_) {
    overtakeCounter_ += world().time().deltaTime();
    engine::Transform* other = overtakeTarget_.get();
    if (overtakeCounter_ <= maxOvertakeTime) {
      if (other) {
        const Vector3 local = transform().InverseTransformPoint(other->position());
        avoidOffset_ = -overtakeStrength * SignOf(std::atan2(local.x, local.z));
      }
    } else {
      EndOvertake();
    }
    if (other && overtakeNow_) {
      const Vector3 toOther = other->position() - transform().position();
      const float distance = toOther.magnitude();
      const bool behind = Vector3::Angle(transform().forward(), toOther) > 90.0f;
      if ((behind && distance > 5.0f) || distance > 20.0f) EndOvertake();
    }
    co_await engine::NextFrame{};
  }
}

engine::Routine OpponentControl::Nitro(float duration) {
  if (!enabled() || (stats_ && stats_->knockedOut)) co_return;
  if (Car_Controller* car = car_controller_.get()) {
    if (car->usingNitro) co_return;
    car->usingNitro = !somethingFront_;
    co_await engine::WaitSeconds{duration};
    if (Car_Controller* still = car_controller_.get()) still->usingNitro = false;
  }
  if (Motorbike_Controller* bike = bike_controller_.get()) {
    if (bike->usingNitro) co_return;
    bike->usingNitro = true;
    co_await engine::WaitSeconds{duration};
    if (Motorbike_Controller* still = bike_controller_.get()) still->usingNitro = false;
  }
}

// ---------------------------------------------------------------- contacts

void OpponentControl::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject) return;
  engine::Transform& other = collision.gameObject->transform().root();
  if (!other.GetComponent<Statistics>()) return;
  const Vector3 toOther = other.position() - transform().position();
  if (Vector3::Angle(transform().forward(), toOther) >= 90.0f) return;
  overtakeTarget_ = &other;
  if (aiState_ != AiState::Overtaking) BeginOvertake(other);
}

void OpponentControl::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag("NitroTrigger")) return;
  if (world().random().Value() <= nitroProbability) StartRoutine(Nitro(kNitroDuration));
}

void OpponentControl::OnTriggerStay(engine::Collider& other) {
  if (const Brakezone* zone = other.GetComponent<Brakezone>()) {
    brakezone_ = true;
    brakeSpeed_ = zone->targetSpeed;
  }
}

void OpponentControl::OnTriggerExit(engine::Collider& other) {
  if (other.GetComponent<Brakezone>()) brakezone_ = false;
}

}  // namespace Kestrel

BUSGAME_REFLECT_ENUM(Kestrel::OpponentControl::AiDifficulty) {
  using D = Kestrel::OpponentControl::AiDifficulty;
  e.Value(D::Custom, "Custom").Value(D::Easy, "Easy").Value(D::Meduim, "Meduim").Value(D::Hard, "Hard");
}

BUSGAME_REFLECT_ENUM(Kestrel::OpponentControl::AiState) {
  using S = Kestrel::OpponentControl::AiState;
  e.Value(S::FollowingPath, "FollowingPath").Value(S::Overtaking, "Overtaking");
}

BUSGAME_REFLECT(Kestrel::OpponentControl) {
  using Kestrel::OpponentControl;
  type.Base<engine::Behaviour>()
      .Field("difficulty", &OpponentControl::difficulty)
      .Field("accelerationSensitivity", &OpponentControl::accelerationSensitivity)
      .Field("accelerationWander", &OpponentControl::accelerationWander)
      .Field("brakeSensitivity", &OpponentControl::brakeSensitivity)
      .Field("steerSensitivity", &OpponentControl::steerSensitivity)
      .Field("avoidanceSensitivity", &OpponentControl::avoidanceSensitivity)
      .Field("maxWanderDistance", &OpponentControl::maxWanderDistance)
      .Field("wanderRate", &OpponentControl::wanderRate)
      .Field("cautionSpeed", &OpponentControl::cautionSpeed)
      .Field("overtakeStrength", &OpponentControl::overtakeStrength)
      .Field("nitroProbability", &OpponentControl::nitroProbability)
      .Field("cautionAngle", &OpponentControl::cautionAngle)
      .Field("cautionAmount", &OpponentControl::cautionAmount)
      .Field("maxOvertakeTime", &OpponentControl::maxOvertakeTime)
      .Field("randomBehaviour", &OpponentControl::randomBehaviour)
      .Field("forwardDistance", &OpponentControl::forwardDistance)
      .Field("forwardLateralDistance", &OpponentControl::forwardLateralDistance)
      .Field("sidewayDistance", &OpponentControl::sidewayDistance)
      .Field("angleDistance", &OpponentControl::angleDistance)
      .Field("sensorHeight", &OpponentControl::sensorHeight)
      .Field("respawnTime", &OpponentControl::respawnTime)
      .Property("aiState", &OpponentControl::aiState)
      .Property("requiredSpeed", &OpponentControl::requiredSpeed)
      .Property("stuckTimer", &OpponentControl::stuckTimer)
      .Property("respawnRequests", &OpponentControl::respawnRequests)
      .Property("reverse", &OpponentControl::reversing)
      .Operation("SetDifficulty", &OpponentControl::SetDifficulty);
}
