#include "engine/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/reflect/Reflect.h"
#include "engine/vehicle/CarPlayerInput.h"
#include "engine/vehicle/VehicleSettings.h"
#include "engine/vehicle/VehicleTouchControls.h"

namespace engine {

namespace {

constexpr float kKmhPerMs = 3.6f;
// Below this forward speed (m/s) holding the brake engages reverse and gas engages drive.
constexpr float kStandstill = 0.6f;
// Inputs this small count as released.
constexpr float kDeadInput = 0.05f;
// While the controls are off the vehicle holds this share of its brakes (a parking brake).
constexpr float kParkingBrake = 0.6f;

float Yaw(const Transform& t) {
  return t.eulerAngles().y;
}

}  // namespace

float CarController::maxSpeedInUnit() const {
  return world().System<VehicleSettings>().FromKmh(maxSpeed);
}

void CarController::OnCreate() {
  body_ = GetComponent<RigidBody>();
  if (!body_) Log::Error("{}: the car controller needs a RigidBody on its object", Describe());
}

float CarController::wheelbase() const {
  float front = 0, rear = 0;
  bool any = false;
  for (const VehicleWheel& w : wheels) {
    const WheelCollider* wheel = w.collider.get();
    if (!wheel) continue;
    const float z = transform().InverseTransformPoint(wheel->transform().TransformPoint(wheel->center)).z;
    front = any ? std::max(front, z) : z;
    rear = any ? std::min(rear, z) : z;
    any = true;
  }
  return front - rear;
}

void CarController::OnStart() {
  if (RigidBody* body = body_.get()) body->set_centerOfMass(centerOfMass);
  wheelbase_ = std::max(wheelbase(), 1.0f);
  for (std::size_t i = 0; i < wheels.size(); ++i)
    if (!wheels[i].collider) Log::Error("{}: wheels[{}] has no collider", Describe(), i);
  // On a touch screen the player sees the pedals from the start, so that a finger can wait on
  // the gas through the countdown.
  if (!externalController && world().System<Input>().touchSupported()) VehicleTouchControls::Find(world());
}

void CarController::OnUpdate() {
  if (!externalController && canControl) ReadPlayerInput();
  UpdateGear();
  UpdateLights();
  UpdateEngineSound();
  PlaceWheelMeshes();
  UpdateSkidding();
}

void CarController::UpdateSkidding() {
  float forwardSlip = 0, sidewaysSlip = 0;
  for (VehicleWheel& w : wheels) {
    const WheelCollider* wheel = w.collider.get();
    w.skidding = wheel && wheel->GetGroundSlips(forwardSlip, sidewaysSlip) &&
                 (std::abs(forwardSlip) >= forwardSlipLimit || std::abs(sidewaysSlip) >= sidewaysSlipLimit);
  }
}

void CarController::ReadPlayerInput() {
  const CarDriverInputs in = ReadCarPlayerInput(world());
  gasInput = in.gas;
  brakeInput = in.brake;
  handbrakeInput = in.handbrake;
  steerInput = in.steer;
}

void CarController::OnPhysicsStep() {
  RigidBody* body = body_.get();
  if (!body) return;
  const Vector3 velocity = body->velocity();
  forwardSpeed_ = Vector3::Dot(velocity, transform().forward());
  speed = world().System<VehicleSettings>().FromMetresPerSecond(velocity.magnitude());
  Drive(world().time().fixedDeltaTime());
  ApplyAntiRoll();
  ApplySteerHelper();
  if (downforce > 0) body->AddForce(-transform().up() * downforce * velocity.magnitude());
}

void CarController::Drive(float step) {
  const bool control = canControl;
  const float gas = control ? Mathf::Clamp01(gasInput) : 0.0f;
  const float brake = control ? Mathf::Clamp01(brakeInput) : 0.0f;
  const float handbrake = control ? Mathf::Clamp01(handbrakeInput) : 0.0f;
  const float steer = control ? Mathf::Clamp(steerInput, -1.0f, 1.0f) : 0.0f;

  // Reverse at a standstill: brake engages it, gas takes it out again.
  if (!reversing_ && brake > kDeadInput && gas <= kDeadInput && forwardSpeed_ < kStandstill)
    reversing_ = true;
  if (reversing_ && gas > kDeadInput && forwardSpeed_ > -kStandstill) reversing_ = false;

  const float kmh = std::abs(forwardSpeed_) * kKmhPerMs;
  float drive = 0;  // -1..1 of the motor torque
  footBrake_ = 0;
  if (reversing_) {
    drive = -brake;
    footBrake_ = gas;
    if (kmh > maxReverseSpeed) drive = 0;
  } else {
    // Torque falls off towards the top speed, so the bus creeps up to it rather than hitting it.
    const float share = maxSpeed > 0 ? kmh / maxSpeed : 1.0f;
    const float headroom = Mathf::Clamp01(1.0f - share * share * share * share);
    drive = gas * std::max(headroom, kmh < maxSpeed ? 0.15f : 0.0f);
    footBrake_ = brake;
    if (gas <= kDeadInput && brake <= kDeadInput) footBrake_ = engineBraking;
  }
  if (!control) footBrake_ = kParkingBrake;

  // Speed-sensitive lock, and road wheels that turn at a finite rate like a real steering box.
  const float ms = std::abs(forwardSpeed_);
  float lock = maxSteerAngle;
  if (ms > 1.0f && maxCorneringAcceleration > 0) {
    const float grip = std::atan(wheelbase_ * maxCorneringAcceleration / (ms * ms)) * Mathf::Rad2Deg;
    lock = std::clamp(grip, std::min(minSteerAngle, maxSteerAngle), maxSteerAngle);
  }
  steerAngle_ = Mathf::MoveTowards(steerAngle_, steer * lock, steerSpeed * step);

  int driven = 0, braked = 0, handbraked = 0;
  for (const VehicleWheel& w : wheels) {
    if (!w.collider) continue;
    ++braked;
    if (w.drive) ++driven;
    if (w.handbrake) ++handbraked;
  }
  for (const VehicleWheel& w : wheels) {
    WheelCollider* wheel = w.collider.get();
    if (!wheel) continue;
    wheel->motorTorque = w.drive && driven > 0 ? motorTorque * drive / static_cast<float>(driven) : 0.0f;
    float brakeOnWheel = brakeTorque * footBrake_ / static_cast<float>(braked);
    if (w.handbrake && handbrake > 0 && handbraked > 0) {
      brakeOnWheel = std::max(brakeOnWheel, handbrakeTorque * handbrake / static_cast<float>(handbraked));
      wheel->motorTorque = 0;
    }
    wheel->brakeTorque = brakeOnWheel;
    wheel->steerAngle = w.steer ? steerAngle_ : 0.0f;
  }
}

// Each left/right pair resists rolling in proportion to the difference of its suspension travel;
// the bar is kept soft so that the bus still leans into corners.
void CarController::ApplyAntiRoll() {
  RigidBody* body = body_.get();
  if (!body || antiRollStiffness <= 0) return;
  for (std::size_t i = 0; i + 1 < wheels.size(); i += 2) {
    WheelCollider* left = wheels[i].collider.get();
    WheelCollider* right = wheels[i + 1].collider.get();
    if (!left || !right) continue;
    const float difference = left->compression() - right->compression();
    const float force = difference * antiRollStiffness;
    // The more compressed side is held up, the other pulled down, as a real bar twists.
    if (left->isGrounded())
      body->AddForceAtPosition(left->transform().up() * force,
                               left->transform().TransformPoint(left->center));
    if (right->isGrounded())
      body->AddForceAtPosition(right->transform().up() * -force,
                               right->transform().TransformPoint(right->center));
  }
}

// Turns part of each yaw change into the velocity, so the heavy body follows its wheels instead of
// ploughing on; only with every wheel on the ground.
void CarController::ApplySteerHelper() {
  RigidBody* body = body_.get();
  if (!body) return;
  for (const VehicleWheel& w : wheels)
    if (w.collider && !w.collider->isGrounded()) {
      yawValid_ = false;
      return;
    }
  const float yaw = Yaw(transform());
  if (yawValid_ && steerHelper > 0) {
    const float turn = Mathf::DeltaAngle(lastYaw_, yaw);
    if (std::abs(turn) < 10.0f) {
      const Quaternion rotate = Quaternion::AngleAxis(turn * steerHelper, Vector3::up());
      body->set_velocity(rotate * body->velocity());
    }
  }
  lastYaw_ = yaw;
  yawValid_ = true;
}

void CarController::UpdateGear() {
  const float kmh = std::abs(forwardSpeed_) * kKmhPerMs;
  const int gears = std::max(1, gearCount);
  const float band = std::max(maxSpeed, 1.0f) / static_cast<float>(gears);
  if (reversing_) {
    gear = -1;
  } else if (kmh < 1.0f && gasInput <= kDeadInput) {
    gear = 0;
  } else {
    if (gear < 1) gear = 1;
    // Up at the top of the band, down a little below its bottom, so the box does not hunt.
    if (kmh > band * static_cast<float>(gear) && gear < gears) ++gear;
    if (gear > 1 && kmh < band * (static_cast<float>(gear) - 1.0f) - 3.0f) --gear;
  }
  float within = 0;
  if (gear > 0)
    within = Mathf::Clamp01((kmh - band * static_cast<float>(gear - 1)) / band);
  else if (gear < 0)
    within = maxReverseSpeed > 0 ? Mathf::Clamp01(kmh / maxReverseSpeed) : 0.0f;
  const float load = std::max(Mathf::Clamp01(gasInput), reversing_ ? Mathf::Clamp01(brakeInput) : 0.0f);
  const float target = idleRpm + (maxRpm - idleRpm) * std::max(within, 0.25f * load);
  engineRpm_ = Mathf::MoveTowards(engineRpm_ < idleRpm ? idleRpm : engineRpm_, target,
                                  4000.0f * world().time().deltaTime());
}

void CarController::UpdateLights() {
  if (SceneObject* lights = brakeLights.get()) {
    const bool on = footBrake_ > 0.1f || (!canControl && std::abs(forwardSpeed_) > kStandstill);
    if (lights->activeSelf() != on) lights->SetActive(on);
  }
  if (SceneObject* lights = reverseLights.get()) {
    if (lights->activeSelf() != reversing_) lights->SetActive(reversing_);
  }
}

void CarController::UpdateEngineSound() {
  AudioSource* source = engineSound.get();
  if (!source) return;
  const float span = std::max(maxRpm - idleRpm, 1.0f);
  source->pitch = Mathf::Lerp(minEnginePitch, maxEnginePitch, (engineRpm_ - idleRpm) / span);
  // The template's volume is the engine at full throttle, so a designer mixes engines against the
  // music there; idling plays at a bit over half of it.
  if (engineVolume_ < 0) engineVolume_ = source->volume;
  const float throttle =
      std::max(Mathf::Clamp01(gasInput), Mathf::Clamp01(brakeInput) * (reversing_ ? 1.0f : 0.0f));
  source->volume = engineVolume_ * (0.55f + 0.45f * throttle);
  if (!source->isPlaying() && source->isActiveAndEnabled() && source->clip) {
    source->loop = true;
    source->Play();
  }
}

void CarController::PlaceWheelMeshes() {
  if (!world().drawsScenes()) return;  // nobody sees them; the next drawn frame places them whole
  for (const VehicleWheel& w : wheels) {
    WheelCollider* wheel = w.collider.get();
    Transform* mesh = w.mesh.get();
    if (!wheel || !mesh) continue;
    Vector3 position;
    Quaternion rotation;
    wheel->GetWorldPose(position, rotation);
    mesh->SetPositionAndRotation(position, rotation);
  }
}

}  // namespace engine

BUSGAME_REFLECT_RECORD(engine::VehicleWheel) {
  using engine::VehicleWheel;
  type.Field("collider", &VehicleWheel::collider)
      .Field("mesh", &VehicleWheel::mesh)
      .Field("steer", &VehicleWheel::steer)
      .Field("drive", &VehicleWheel::drive)
      .Field("handbrake", &VehicleWheel::handbrake)
      .Field("skidding", &VehicleWheel::skidding);
}

BUSGAME_REFLECT(engine::CarController) {
  using engine::CarController;
  type.Base<engine::Behaviour>()
      .Field("canControl", &CarController::canControl)
      .Field("externalController", &CarController::externalController)
      .Field("speed", &CarController::speed)
      .Field("gear", &CarController::gear)
      .Field("gasInput", &CarController::gasInput)
      .Field("brakeInput", &CarController::brakeInput)
      .Field("handbrakeInput", &CarController::handbrakeInput)
      .Field("steerInput", &CarController::steerInput)
      .Field("wheels", &CarController::wheels)
      .Field("centerOfMass", &CarController::centerOfMass)
      .Field("brakeLights", &CarController::brakeLights)
      .Field("reverseLights", &CarController::reverseLights)
      .Field("engineSound", &CarController::engineSound)
      .Field("maxSpeed", &CarController::maxSpeed)
      .Field("maxReverseSpeed", &CarController::maxReverseSpeed)
      .Field("motorTorque", &CarController::motorTorque)
      .Field("brakeTorque", &CarController::brakeTorque)
      .Field("handbrakeTorque", &CarController::handbrakeTorque)
      .Field("engineBraking", &CarController::engineBraking)
      .Field("gearCount", &CarController::gearCount)
      .Field("idleRpm", &CarController::idleRpm)
      .Field("maxRpm", &CarController::maxRpm)
      .Field("maxSteerAngle", &CarController::maxSteerAngle)
      .Field("maxCorneringAcceleration", &CarController::maxCorneringAcceleration)
      .Field("minSteerAngle", &CarController::minSteerAngle)
      .Field("steerSpeed", &CarController::steerSpeed)
      .Field("antiRollStiffness", &CarController::antiRollStiffness)
      .Field("downforce", &CarController::downforce)
      .Field("steerHelper", &CarController::steerHelper)
      .Field("forwardSlipLimit", &CarController::forwardSlipLimit)
      .Field("sidewaysSlipLimit", &CarController::sidewaysSlipLimit)
      .Field("minEnginePitch", &CarController::minEnginePitch)
      .Field("maxEnginePitch", &CarController::maxEnginePitch)
      .Property("engineRpm", &CarController::engineRpm)
      .Property("reversing", &CarController::reversing)
      .Property("forwardSpeed", &CarController::forwardSpeed);
}
