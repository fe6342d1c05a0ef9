// The driver's set-up, its per-step and per-frame entry points, nitro and the contact hooks.
// Speed planning and steering are in OpponentSpeedPlan.cpp, the ray sensors and overtaking in
// OpponentSensors.cpp, the stuck test and backing up in OpponentRecovery.cpp.
#include "vehicles/OpponentControl.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Reflect.h"
#include "engine/vehicle/CarController.h"
#include "race/Brakezone.h"
#include "race/Statistics.h"
#include "vehicles/Car_Controller.h"
#include "vehicles/Motorbike_Controller.h"

namespace Kestrel {

using engine::Vector3;

namespace {

// Burn time in seconds handed to Nitro when a nitro trigger is met.
constexpr float kNitroDuration = 5.0f;

}  // namespace

// ---------------------------------------------------------------- set-up

void OpponentControl::SetDifficulty(AiDifficulty value) {
  // Leaving here, before the generator is drawn from, keeps hand-set tuning as it is. The Custom
  // case further down is therefore not reached and only completes the switch.
  if (value == AiDifficulty::Custom) return;
  difficulty = value;
  engine::Random& random = world().random();
  switch (value) {
    case AiDifficulty::Easy:
      accelerationSensitivity = 0.5f;
      brakeSensitivity = 0.5f;
      // The share of the throttle left to noise: Navigate scales the throttle by (1 - wander) +
      // noise * wander. At 0.75 the factor moves between 0.25 and 1, while the 0 of Hard keeps the
      // full throttle.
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

// Looks up whichever controllers the racer carries. A reference whose component is not found stays
// empty, so the code that reads or feeds a controller tests each one first. The body is searched
// for in the parents as well.
void OpponentControl::OnCreate() {
  stats_ = GetComponent<Statistics>();
  car_controller_ = GetComponent<Car_Controller>();
  bike_controller_ = GetComponent<Motorbike_Controller>();
  physicsCarController_ = GetComponent<engine::CarController>();
  body_ = gameObject().GetComponentInParent<engine::RigidBody>();
  // Navigate passes this as the second noise coordinate and time as the first, so drivers with
  // different values follow different wander and throttle curves.
  randomValue_ = world().random().Value() * 100.0f;
  // The package's controller takes its inputs from this driver from now on; a driver that
  // starts disabled waits in the template and leaves them to the player until the race hands
  // it the bus (AIMode switches both).
  if (!enabled()) return;
  if (engine::CarController* bus = physicsCarController_.get()) bus->externalController = true;
}

void OpponentControl::OnStart() {
  // Frames for the driver's routines, made and dropped unstarted: the world's scheduler keeps
  // them, so that the race's overtakes, reversing and nitro allocate nothing (two of each, as
  // other routines of the same size may hold some of them at the time).
  {
    const engine::Routine spares[] = {Overtake(), Reverse(), Nitro(0.0f), Overtake(), Reverse(), Nitro(0.0f)};
  }
  // The preset is applied from the stored difficulty, overwriting the sensitivities, throttle
  // wander and nitro chance unless it is Custom.
  SetDifficulty(difficulty);
  if (randomBehaviour) {
    // Noise cells crossed per second: at 0.1 the sideways wander takes ten seconds to cross one
    // cell, at 0.25 four seconds. This replaces the wanderRate set on the component.
    wanderRate = world().random().Range(0.01f, 0.25f);
    accelerationFluctationRate_ = world().random().Range(0.1f, 1.0f);
  }
}

// Falls back to a fresh search when the reference kept by OnCreate is empty. The fallback result
// is not stored, and it can be null, which Navigate allows for.
engine::RigidBody* OpponentControl::Body() const {
  if (engine::RigidBody* body = body_.get()) return body;
  return gameObject().GetComponentInParent<engine::RigidBody>();
}

// ---------------------------------------------------------------- entry points

void OpponentControl::OnPhysicsStep() {
  // ReadControllers and Navigate use stats_ without testing it, so this check has to stay ahead of
  // them. ReadControllers goes first because Navigate plans from the current and top speed it
  // stores.
  if (!stats_) return;
  ReadControllers();
  Navigate();
}

void OpponentControl::OnUpdate() {
  // Sensors goes first so that StuckTest sees this frame's somethingFront_. The avoidance steer
  // found here is held until the next frame and used by the physics steps in between.
  Sensors();
  StuckTest();
}

// ---------------------------------------------------------------- nitro

engine::Routine OpponentControl::Nitro(float duration) {
  if (!enabled() || (stats_ && stats_->knockedOut)) co_return;
  if (Car_Controller* car = car_controller_.get()) {
    // A trigger met while nitro already burns is ignored, so the burn is not lengthened.
    if (car->usingNitro) co_return;
    // The way ahead is judged once, from the latest sensor pass. An obstacle that appears during
    // the burn does not end it.
    car->usingNitro = !somethingFront_;
    co_await engine::WaitSeconds{duration};
    // The reference is resolved again because the controller may have gone during the wait.
    if (Car_Controller* still = car_controller_.get()) still->usingNitro = false;
  }
  if (Motorbike_Controller* bike = bike_controller_.get()) {
    if (bike->usingNitro) co_return;
    // The motorbike burns whether or not something is in front.
    bike->usingNitro = true;
    co_await engine::WaitSeconds{duration};
    if (Motorbike_Controller* still = bike_controller_.get()) still->usingNitro = false;
  }
}

// ---------------------------------------------------------------- contacts

void OpponentControl::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject) return;
  // Going to the root lets a hit on a child part count for the whole racer.
  engine::Transform& other = collision.gameObject->transform().root();
  if (!other.GetComponent<Statistics>()) return;
  const Vector3 toOther = other.position() - transform().position();
  // Only a racer in the front half counts. One 3 ahead and 4 to the right lies at about 53 degrees
  // and is taken; one exactly alongside, at 90, is not.
  if (Vector3::Angle(transform().forward(), toOther) >= 90.0f) return;
  // A running Overtake reads the target every frame, so changing it here is enough to redirect it.
  // Starting a second routine would advance the shared overtaking counter twice per frame.
  overtakeTarget_ = &other;
  if (aiState_ != AiState::Overtaking) BeginOvertake(other);
}

void OpponentControl::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag("NitroTrigger")) return;
  // One draw per trigger entered: it fires when the draw does not exceed nitroProbability.
  if (world().random().Value() <= nitroProbability) StartRoutine(Nitro(kNitroDuration));
}

// Setting the zone on every stay, not just on entry, restores the flag if leaving one of two
// overlapping zones has cleared it. ReadControllers then uses brakeSpeed_ in place of the
// controller's top speed.
void OpponentControl::OnTriggerStay(engine::Collider& other) {
  if (const Brakezone* zone = other.GetComponent<Brakezone>()) {
    brakezone_ = true;
    brakeSpeed_ = zone->targetSpeed;
  }
}

void OpponentControl::OnTriggerExit(engine::Collider& other) {
  // brakeSpeed_ keeps the last zone's value, which ReadControllers also uses for a knocked-out
  // racer; before the first zone it is 50.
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
  // Tuning values are bound as members, while the working state is bound through its const
  // getters, so the private fields stay private.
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
