/*
 * Drives a two-wheeled vehicle from three inputs: motor, brake and steering. OnStart prepares the
 * body, wheels, gears and sounds and sets ready_ last; until then the frame and physics updates do
 * nothing. Each physics step turns the inputs into torque, steering and forces, caps the speed,
 * then leans the chassis and keeps the body itself from rolling. Each frame picks the gear, feeds
 * the engine sound and skid flags, places the wheel meshes and measures currentSpeed, which the
 * physics steps that follow compare with speedLimit.
 */
#include "vehicles/Motorbike_Controller.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "race/DriftPointController.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "replay/GhostVehicle.h"
#include "replay/ReplayManager.h"
#include "vehicles/CarDrivetrain.h"
#include "vehicles/MotorbikeLean.h"
#include "vehicles/VehicleAssists.h"
#include "vehicles/VehicleEffects.h"
#include "vehicles/Wheels.h"

namespace Kestrel {

using engine::Mathf::Clamp;
using engine::Mathf::Lerp;
using engine::Mathf::MoveTowards;
using engine::Vector3;
using engine::WheelCollider;

namespace {

// Indices into the wheel lists; they must match the order in which SetupWheels fills them.
constexpr std::size_t kFront = 0, kRear = 1;

void SetEmission(engine::SceneObject& group, bool on) {
  for (engine::ParticleSystem* p : group.GetComponentsInChildren<engine::ParticleSystem>(true)) p->set_emitting(on);
}

}  // namespace

Vector3 Motorbike_Controller::forward() const { return transform().forward(); }

// ---------------------------------------------------------------- set-up

void Motorbike_Controller::OnStart() {
  rigid = GetComponent<engine::RigidBody>();
  if (!rigid) {
    engine::Log::Error("{}: the motorbike needs a RigidBody on its object; it will not ride", Describe());
    // ready_ stays false on this path, which keeps OnUpdate and OnPhysicsStep from touching the
    // missing body.
    return;
  }
  rigid->set_centerOfMass(centerOfMass);
  // The body must not roll, since the lean is shown by turning the chassis object alone. The flag
  // is added to the constraints already set, so those remain in force.
  rigid->constraints = rigid->constraints | engine::RigidbodyConstraints::FreezeRotationZ;
  rigid->drag = 0.01f;
  rigid->angularDrag = 0.0f;
  rigid->maxAngularVelocity = 2.0f;

  if (!SetupWheels()) return;

  if (numberOfGears < 2)
    engine::Log::Error("{}: numberOfGears is {}; the gearbox runs with one forward gear", Describe(),
                       numberOfGears);
  if (topSpeed <= 0.0f)
    engine::Log::Error("{}: topSpeed is {}; the motorbike will not be driven forwards", Describe(), topSpeed);
  // OnUpdate uses currentGear as an index into this table, so the table has to exist before ready_
  // is set.
  gearSpeeds = drivetrain::GearSpeeds(numberOfGears, topSpeed);
  currentGear = 1;

  SetupAudio();

  topspeedCache = speedLimit = topSpeed;
  nitroTopSpeed = topSpeed + nitroAddedSpeed;
  if (engine::SceneObject* lights = brakelightGroup.get()) lights->SetActive(false);
  // Taken once, before any steering. AlignWheels builds each pose from this rest rotation, so
  // steering angles do not add up from frame to frame.
  if (const engine::SceneObject* bars = handlebars.get()) handlebarsRest_ = bars->transform().localRotation();
  // The group itself stays active and just its particle emission is switched, so nitro starts
  // without visible effect.
  if (engine::SceneObject* group = nitroGroup.get()) {
    group->SetActive(true);
    SetEmission(*group, false);
  }
  // When a RaceManager is present the rider starts without control, and Ride does nothing until
  // controllable is set again.
  if (controllable && RaceManager::instance) controllable = false;
  ready_ = true;
}

bool Motorbike_Controller::SetupWheels() {
  // Both lists are rebuilt from the single wheel fields, so values set directly in the lists are
  // replaced. The names below follow the same front, rear order.
  wheeltransformList = {frontWheelTransform, rearWheelTransform};
  wheelcolliderList = {frontWheelCollider, rearWheelCollider};
  static const char* const kNames[] = {"frontWheelCollider", "rearWheelCollider"};
  return BindWheels(wheelcolliderList, kNames, wheelsComponent, Describe(), "the motorbike will not ride", 150, 60000,
                    4500);
}

void Motorbike_Controller::SetupAudio() {
  if (!SetupVehicleSounds(engineAudioSource.get(), engineSound, nitroAudioSource.get(), nitroSound))
    engine::Log::Error("{}: engineAudioSource is not set; the motorbike is silent", Describe());
}

// ---------------------------------------------------------------- every frame

void Motorbike_Controller::OnUpdate() {
  if (!ready_) return;
  const WheelCollider* rear = wheelcolliderList[kRear].get();
  // currentSpeed is refreshed at the end of this method, so the gear and the engine sound work
  // from the previous frame's figure.
  currentGear = drivetrain::ShiftGear(currentGear, currentSpeed, rear && rear->rpm() > 0.0f, gearSpeeds);
  EngineSound(engineAudioSource.get(), currentSpeed, gearSpeeds[static_cast<std::size_t>(currentGear)], motorInput);
  SkidFlags();
  AlignWheels(world().time().deltaTime());
  const float speed = rigid ? rigid->velocity().magnitude() : 0.0f;
  // The speed is the length of the velocity, so it is positive in reverse too; direction has to be
  // read from velocityDir.
  currentSpeed = drivetrain::RoundSpeed(drivetrain::ToUnit(speed, _speedUnit == SpeedUnit::MPH));
}

void Motorbike_Controller::SkidFlags() {
  engine::WheelHit hit;
  DriftPointController* drift = GetComponent<DriftPointController>();
  for (std::size_t i = 0; i < wheelcolliderList.size(); ++i) {
    WheelCollider* collider = wheelcolliderList[i].get();
    Wheels* wheel = wheelsComponent[i].get();
    if (!collider) continue;
    // Cleared for each wheel so that the front wheel's slip cannot carry over to the rear one.
    hit = engine::WheelHit{};
    collider->GetGroundHit(hit);  // a wheel in the air reads zero slip
    if (wheel)
      wheel->shouldEmit = std::fabs(hit.forwardSlip) >= forwardSlipLimit || std::fabs(hit.sidewaysSlip) >= sidewaySlipLimit;
    if (drift) drift->drifting = std::fabs(hit.sidewaysSlip) >= 0.2f;  // the rear wheel, written last, decides
  }
}

// The wheel meshes sit on their colliders' poses (spin, suspension and steering included), tilted
// with the chassis about its pivot so that the wheels lean with the body they carry; the
// handlebars turn with the front wheel about their own axis, so they lean with the chassis too.
void Motorbike_Controller::AlignWheels(float /*dt*/) {
  const engine::SceneObject* body = chassis.get();
  // The world rotation that takes the root's orientation to the chassis's. Without a chassis it is
  // the identity, and the meshes sit exactly on the collider poses.
  const engine::Quaternion tilt =
      body ? body->transform().rotation() * engine::Quaternion::Inverse(transform().rotation())
           : engine::Quaternion::identity();
  const Vector3 pivot = body ? body->transform().position() : Vector3::zero();
  for (std::size_t i = 0; i < wheelcolliderList.size(); ++i) {
    engine::Transform* mesh = wheeltransformList[i].get();
    WheelCollider* collider = wheelcolliderList[i].get();
    if (!mesh || !collider) continue;
    Vector3 position;
    engine::Quaternion rotation;
    collider->GetWorldPose(position, rotation);
    // The offset from the pivot is turned, then the pivot is added back. With the pivot at (0, 1,
    // 0), a wheel at (0, 0, 1) and a tilt of -90 degrees about z, the offset (0, -1, 1) becomes
    // (-1, 0, 1) and the wheel lands at (-1, 1, 1). The tilt is a world rotation, so it multiplies
    // from the left.
    mesh->SetPositionAndRotation(pivot + tilt * (position - pivot), tilt * rotation);
  }
  if (engine::SceneObject* bars = handlebars.get())
    bars->transform().set_localRotation(
        handlebarsRest_ * engine::Quaternion::AngleAxis(wheelcolliderList[kFront]->steerAngle, Vector3::up()));
}

// ---------------------------------------------------------------- every physics step

void Motorbike_Controller::OnPhysicsStep() {
  // The order matters. Ride sets the torque and this step's speedLimit, and SpeedLimiter may then
  // cancel that torque. Lean clears the root's roll before HoldPosture reads its pitch.
  // velocityDir is stored last, so Ride decides on braking and reversing from the direction at the
  // end of the previous step.
  engine::RigidBody* body = rigid.get();
  if (!ready_ || !body) return;
  const float step = world().time().fixedDeltaTime();
  Ride();
  SpeedLimiter();
  AlignWheels(step);
  // Pushes along the body's own down axis and grows in step with speed: a downforce of 50 at 20
  // m/s gives a force of 1000.
  body->AddForce(-transform().up() * downforce * body->velocity().magnitude());
  Lean(step);
  HoldPosture();
  velocityDir = transform().InverseTransformDirection(body->velocity());
}

void Motorbike_Controller::Ride() {
  // Without control this leaves the wheels' torque, brakes and steering angle as they are; the
  // speed cap, lean and posture still run.
  if (!controllable) return;
  WheelCollider& front = *wheelcolliderList[kFront];
  WheelCollider& rear = *wheelcolliderList[kRear];
  // In reverse the brake input acts as the throttle: an engineTorque of 1000 with brakeInput 0.5
  // gives -500. The reversing flag read here was decided in the previous step.
  if (currentSpeed <= speedLimit) rear.motorTorque = reversing ? -engineTorque * brakeInput : engineTorque * motorInput;

  currentSteerAngle = motorbike::SteerLock(maxSteerAngle, currentSpeed, topSpeed);
  // The lock shrinks with speed; the clamp also holds the angle within maxSteerAngle should
  // steerInput go beyond -1..1.
  front.steerAngle = Clamp(currentSteerAngle * steerInput, -maxSteerAngle, maxSteerAngle);

  Brake();
  HelpSteer(*this, 1.0f);
  Traction();

  // Holding the brake first slows the bike, and once it no longer rolls forwards (local z speed at
  // most 0.01) the same input starts to reverse it. The flag takes effect on torque and brakes in
  // the next step.
  reversing = brakeInput > 0.0f && velocityDir.z <= 0.01f;
  // The limit is in the unit chosen by _speedUnit, like currentSpeed, so reversing is capped at 10
  // mph or 10 km/h.
  speedLimit = reversing ? 10.0f : topSpeed;

  if (speedLimit > currentSpeed && motorInput > 0.0f) rigid->AddForce(forward() * boost);
  if (enableSlipstream) PullInSlipstream(*this);
  if (enableNitro) BurnNitro(*this);
}

void Motorbike_Controller::Brake() {
  engine::RigidBody& body = *rigid;
  WheelCollider& rear = *wheelcolliderList[kRear];
  // The front wheel is left to roll freely; braking comes from a force on the body and the rear
  // wheel's brake torque.
  wheelcolliderList[kFront]->brakeTorque = 0.0f;
  if (!reversing && brakeInput > 0.0f) {
    body.AddForce(-forward() * brakeForce);
    rear.brakeTorque = brakeTorque * brakeInput;
    // Cancels the torque Ride has just set, so throttle and brake do not work against each other.
    // Brake therefore has to run after that assignment.
    rear.motorTorque = 0.0f;
  } else {
    rear.brakeTorque = 0.0f;
  }
  // Rolling with neither input loses speed gently, as engine braking would.
  if (motorInput == 0.0f && brakeInput == 0.0f && body.velocity().magnitude() > 1.0f)
    body.AddForce(velocityDir.z >= 0.01f ? -forward() * 250.0f : forward() * 250.0f);
  // The lights show whenever the rider brakes, reversing included, so a follower sees it slow.
  if (engine::SceneObject* lights = brakelightGroup.get()) {
    const bool on = brakeInput > 0.0f;
    if (lights->activeSelf() != on) lights->SetActive(on);
  }
}

void Motorbike_Controller::Traction() {
  WheelCollider& rear = *wheelcolliderList[kRear];
  // The curve is a copy, so it must be assigned back to take effect. Doing this in each controlled
  // step lets a changed traction apply while riding; a traction of 0 gives a stiffness of 1, and
  // 0.5 gives 1.5.
  engine::WheelFrictionCurve curve = rear.sidewaysFriction;
  curve.stiffness = traction + 1.0f;
  rear.sidewaysFriction = curve;
}

void Motorbike_Controller::SpeedLimiter() {
  // currentSpeed is the rounded figure from the last frame, so several physics steps within one
  // frame compare the same value.
  if (currentSpeed <= speedLimit) return;
  engine::RigidBody& body = *rigid;
  const float perMetrePerSecond = _speedUnit == SpeedUnit::MPH ? drivetrain::kMphPerMetrePerSecond
                                                               : drivetrain::kKphPerMetrePerSecond;
  // Keeps the direction and replaces the size, converting the limit to metres per second first:
  // 180 km/h becomes 50 m/s. A negative limit counts as 0, because a negative factor would turn
  // the velocity round.
  body.set_velocity(body.velocity().normalized() * (std::max(speedLimit, 0.0f) / perMetrePerSecond));
  wheelcolliderList[kRear]->motorTorque = 0.0f;
}

// True while a replay or this object's ghost is playing. Lean then leaves the chassis alone, so
// the simulated lean does not overwrite the played one.
bool Motorbike_Controller::LeanIsRecorded() const {
  if (const ReplayManager* replay = ReplayManager::instance.get();
      replay && replay->replayState == ReplayManager::ReplayState::Playing)
    return true;
  const GhostVehicle* ghost = GetComponent<GhostVehicle>();
  return ghost && ghost->play;
}

void Motorbike_Controller::Lean(float dt) {
  engine::SceneObject* body = chassis.get();
  if (!body || LeanIsRecorded()) return;
  engine::Transform& self = transform();
  // Both readings are taken in the bike's own axes, so the lean does not depend on which way it
  // faces in the world.
  const float forwardSpeed = self.InverseTransformDirection(rigid->velocity()).z;
  const float yawRate = self.InverseTransformDirection(rigid->angularVelocity()).y;
  lean = motorbike::StepLean(lean, motorbike::LeanTarget(yawRate, forwardSpeed, leanAmount), dt, leanDamping,
                             maxLeanAngle);
  engine::Transform& tilt = body->transform();
  // The chassis keeps its own yaw, while its local pitch is set to 0 and its roll to the eased
  // lean.
  tilt.set_localRotation(engine::Quaternion::Euler(0.0f, tilt.localEulerAngles().y, lean));
  const Vector3 euler = self.eulerAngles();
  // The root's roll is removed here and its roll rate in HoldPosture; together they leave the lean
  // to the chassis alone.
  self.set_eulerAngles({euler.x, euler.y, 0.0f});
  // The centre of mass follows the object's scale: (0, -0.2, 0) at a scale of 2 becomes (0, -0.4,
  // 0).
  rigid->set_centerOfMass(Vector3::Scale(centerOfMass, self.localScale()));
}

void Motorbike_Controller::HoldPosture() {
  engine::RigidBody& body = *rigid;
  engine::Transform& self = transform();
  // Euler angles may come as 0..360, while LimitPitchRate expects a signed pitch: 350 becomes -10,
  // which is nose up by 10 degrees.
  const float pitch = engine::Mathf::DeltaAngle(0.0f, self.eulerAngles().x);
  Vector3 spin = self.InverseTransformDirection(body.angularVelocity());
  const float allowed = motorbike::LimitPitchRate(pitch, spin.x, maxWheelieAngle, maxStoppieAngle);
  // LimitPitchRate returns either the rate it was given or 0, so the exact comparison is sound.
  // With nothing to correct, the body's angular velocity is not written.
  if (allowed == spin.x && spin.z == 0.0f) return;
  spin.x = allowed;
  spin.z = 0.0f;  // the body never rolls, whichever way it heads
  body.set_angularVelocity(self.TransformDirection(spin));
}

// ---------------------------------------------------------------- impacts

void Motorbike_Controller::OnCollisionEnter(const engine::Collision& collision) {
  // The speed passed on is the last frame's rounded figure in the chosen unit, not the relative
  // speed of the contact.
  PlayImpactSounds(world(), collision, currentSpeed, crashSounds);
}

}  // namespace Kestrel

BUSGAME_REFLECT_ENUM(Kestrel::Motorbike_Controller::SpeedUnit) {
  using U = Kestrel::Motorbike_Controller::SpeedUnit;
  e.Value(U::MPH, "MPH").Value(U::KPH, "KPH");
}

BUSGAME_REFLECT(Kestrel::Motorbike_Controller) {
  using M = Kestrel::Motorbike_Controller;
  // Running values such as currentSpeed, lean and the three inputs are registered beside the
  // settings. speedLimit, nitroTopSpeed and gearSpeeds are not; OnStart derives them from the
  // settings.
  type.Base<engine::Behaviour>()
      .Field("_speedUnit", &M::_speedUnit)
      .Field("frontWheelTransform", &M::frontWheelTransform)
      .Field("rearWheelTransform", &M::rearWheelTransform)
      .Field("wheeltransformList", &M::wheeltransformList)
      .Field("frontWheelCollider", &M::frontWheelCollider)
      .Field("rearWheelCollider", &M::rearWheelCollider)
      .Field("wheelcolliderList", &M::wheelcolliderList)
      .Field("wheelsComponent", &M::wheelsComponent)
      .Field("forwardSlipLimit", &M::forwardSlipLimit)
      .Field("sidewaySlipLimit", &M::sidewaySlipLimit)
      .Field("engineTorque", &M::engineTorque)
      .Field("brakeTorque", &M::brakeTorque)
      .Field("maxSteerAngle", &M::maxSteerAngle)
      .Field("topSpeed", &M::topSpeed)
      .Field("boost", &M::boost)
      .Field("currentSpeed", &M::currentSpeed)
      .Field("brakeForce", &M::brakeForce)
      .Field("numberOfGears", &M::numberOfGears)
      .Field("currentGear", &M::currentGear)
      .Field("centerOfMass", &M::centerOfMass)
      .Field("downforce", &M::downforce)
      .Field("leanAmount", &M::leanAmount)
      .Field("maxLeanAngle", &M::maxLeanAngle)
      .Field("leanDamping", &M::leanDamping)
      .Field("steerHelper", &M::steerHelper)
      .Field("traction", &M::traction)
      .Field("lean", &M::lean)
      .Field("maxWheelieAngle", &M::maxWheelieAngle)
      .Field("maxStoppieAngle", &M::maxStoppieAngle)
      .Field("engineAudioSource", &M::engineAudioSource)
      .Field("nitroAudioSource", &M::nitroAudioSource)
      .Field("engineSound", &M::engineSound)
      .Field("nitroSound", &M::nitroSound)
      .Field("crashSounds", &M::crashSounds)
      .Field("controllable", &M::controllable)
      .Field("reversing", &M::reversing)
      .Field("enableSlipstream", &M::enableSlipstream)
      .Field("enableNitro", &M::enableNitro)
      .Field("usingNitro", &M::usingNitro)
      .Field("chassis", &M::chassis)
      .Field("handlebars", &M::handlebars)
      .Field("brakelightGroup", &M::brakelightGroup)
      .Field("topspeedCache", &M::topspeedCache)
      .Field("slipstreamRayHeight", &M::slipstreamRayHeight)
      .Field("slipstreamRayLength", &M::slipstreamRayLength)
      .Field("slipstreamStrength", &M::slipstreamStrength)
      .Field("nitroStrength", &M::nitroStrength)
      .Field("nitroRegenerationRate", &M::nitroRegenerationRate)
      .Field("nitroDepletionRate", &M::nitroDepletionRate)
      .Field("nitroCapacity", &M::nitroCapacity)
      .Field("nitroAddedSpeed", &M::nitroAddedSpeed)
      .Field("nitroGroup", &M::nitroGroup)
      .Field("motorInput", &M::motorInput)
      .Field("brakeInput", &M::brakeInput)
      .Field("steerInput", &M::steerInput);
}
