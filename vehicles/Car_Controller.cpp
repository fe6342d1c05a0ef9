/*
 * Runs a four-wheeled car in two rhythms that meet in shared fields. The frame update picks the
 * gear and publishes a rounded currentSpeed; the physics step reads both to set wheel torque,
 * brakes and steering, then caps the speed and adds downforce and anti-roll forces. OnStart must
 * succeed first: it binds the wheels and builds the gear table, and until it sets ready_ both
 * updates return at once. Some values are deliberately read one round late, such as reversing and
 * velocityDir, which a step computes after their first use and the next step consumes.
 */
#include "vehicles/Car_Controller.h"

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
#include "vehicles/CarDrivetrain.h"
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

// Positions in all the wheel lists. drivenWheel compares against them, so the front pair has to
// stay below the rear pair.
constexpr std::size_t kFL = 0, kFR = 1, kRL = 2, kRR = 3;

// Emission of every particle system under a group, on or off.
void SetEmission(engine::SceneObject& group, bool on) {
  for (engine::ParticleSystem* p : group.GetComponentsInChildren<engine::ParticleSystem>(true)) p->set_emitting(on);
}

}  // namespace

Vector3 Car_Controller::forward() const { return transform().forward(); }

bool Car_Controller::drivenWheel(std::size_t index) const {
  return _propulsion == Propulsion::RWD ? index >= kRL : index <= kFR;
}

// ---------------------------------------------------------------- set-up

void Car_Controller::OnStart() {
  // Each early return below leaves ready_ false, which keeps the updates away from null wheels and
  // an empty gear table.
  rigid = GetComponent<engine::RigidBody>();
  if (!rigid) {
    engine::Log::Error("{}: the car needs a RigidBody on its object; it will not drive", Describe());
    return;
  }
  rigid->set_centerOfMass(centerOfMass);
  rigid->drag = 0.01f;
  rigid->angularDrag = 0.0f;

  if (!SetupWheels()) return;
  // A drift race overrides the car's own tuning: no steering help, and with traction at 0 Drive
  // gives the driven wheels a sideways stiffness of just 1. Front-wheel drive becomes rear-wheel
  // drive.
  if (RaceManager* race = RaceManager::instance.get(); race && race->_raceType == RaceManager::RaceType::Drift) {
    steerHelper = 0;
    traction = 0;
    if (_propulsion == Propulsion::FWD) {
      _propulsion = Propulsion::RWD;
      engine::Log::Info("Setting propulsion to RWD for the drift race");
    }
  }

  if (numberOfGears < 2)
    engine::Log::Error("{}: numberOfGears is {}; the gearbox runs with one forward gear", Describe(),
                       numberOfGears);
  // The shift points come from the top speed at this moment; a later change of topSpeed does not
  // move them. Even with numberOfGears at 0 the table has two entries, so gear 1 is a valid index.
  gearSpeeds = drivetrain::GearSpeeds(numberOfGears, topSpeed);
  currentGear = 1;

  SetupAudio();

  // Both values derive from the unboosted top speed, so they have to be taken before nitro can
  // raise it. With the defaults the cache holds 150 and nitroTopSpeed is 170.
  topspeedCache = speedLimit = topSpeed;
  nitroTopSpeed = topSpeed + nitroAddedSpeed;
  if (engine::SceneObject* lights = brakelightGroup.get()) lights->SetActive(false);
  if (engine::SceneObject* group = nitroGroup.get()) {
    group->SetActive(true);
    SetEmission(*group, false);
  }
  // With a race present the car starts parked whatever its setting says; without one the setting
  // stands, so a car can be driven in a scene of its own.
  if (controllable && RaceManager::instance) controllable = false;
  // Set last, once the wheels, the gear table and the limits that the updates depend on are in
  // place.
  ready_ = true;
}

bool Car_Controller::SetupWheels() {
  // Both lists are rebuilt from the named references in the order FL, FR, RL, RR that the index
  // constants assume. Whatever they held before is replaced.
  wheeltransformList = {FL_Wheel, FR_Wheel, RL_Wheel, RR_Wheel};
  wheelcolliderList = {FL_WheelCollider, FR_WheelCollider, RL_WheelCollider, RR_WheelCollider};
  static const char* const kNames[] = {"FL_WheelCollider", "FR_WheelCollider", "RL_WheelCollider",
                                       "RR_WheelCollider"};
  // A false result ends OnStart before ready_ is set, so Drive and AntiRoll can dereference the
  // colliders without checking them.
  return BindWheels(wheelcolliderList, kNames, wheelsComponent, Describe(), "the car will not drive", 50, 25000, 2000);
}

void Car_Controller::SetupAudio() {
  if (!SetupVehicleSounds(engineAudioSource.get(), engineSound, nitroAudioSource.get(), nitroSound))
    engine::Log::Error("{}: engineAudioSource is not set; the car is silent", Describe());
}

// ---------------------------------------------------------------- every frame

void Car_Controller::OnUpdate() {
  // The speed is refreshed at the end, so the gear and the engine sound work with the speed of the
  // previous frame. ShiftGears has to run before EngineSound because the sound is given the
  // upshift speed of the gear just chosen.
  if (!ready_) return;
  ShiftGears();
  EngineSound(engineAudioSource.get(), currentSpeed, gearSpeeds[static_cast<std::size_t>(currentGear)], motorInput);
  PlaceWheelMeshes();
  SkidFlags();
  // The rear right wheel alone decides for the whole car; without its component the flag is false.
  onPenaltySurface = wheelsComponent[kRR] && wheelsComponent[kRR]->wheelOnPenaltySurface;
  const float speed = rigid ? rigid->velocity().magnitude() : 0.0f;
  // At 30 metres per second this gives 67 in MPH and 108 in KPH. The gears, the limits and the
  // steering lock all compare against this rounded number, so topSpeed and maxReverseSpeed must be
  // in the same unit.
  currentSpeed = drivetrain::RoundSpeed(drivetrain::ToUnit(speed, _speedUnit == SpeedUnit::MPH));
}

void Car_Controller::ShiftGears() {
  // The front left wheel stands for the direction of travel. If it is missing or not turning
  // forwards, upshifts are blocked, but downshifts still happen.
  const WheelCollider* fl = wheelcolliderList[kFL].get();
  currentGear = drivetrain::ShiftGear(currentGear, currentSpeed, fl && fl->rpm() > 0.0f, gearSpeeds);
}

void Car_Controller::PlaceWheelMeshes() {
  if (!world().drawsScenes()) return;  // nobody sees them; the next drawn frame places them whole
  for (std::size_t i = 0; i < wheelcolliderList.size(); ++i) {
    engine::Transform* mesh = wheeltransformList[i].get();
    WheelCollider* collider = wheelcolliderList[i].get();
    if (!mesh || !collider) continue;
    Vector3 position;
    engine::Quaternion rotation;
    collider->GetWorldPose(position, rotation);
    mesh->set_rotation(rotation);
    mesh->set_position(position);
  }
}

void Car_Controller::SkidFlags() {
  engine::WheelHit hit;
  for (std::size_t i = 0; i < wheelcolliderList.size(); ++i) {
    WheelCollider* collider = wheelcolliderList[i].get();
    Wheels* wheel = wheelsComponent[i].get();
    if (!collider || !wheel) continue;
    collider->GetGroundHit(hit);  // a wheel in the air reads zero slip
    // Slip is signed, so its size is compared. Either direction reaching its limit is enough, and
    // the flag is rewritten each frame, which also clears it.
    wheel->shouldEmit = std::fabs(hit.forwardSlip) >= forwardSlipLimit || std::fabs(hit.sidewaysSlip) >= sidewaySlipLimit;
  }
  // Drifting is judged by the rear left wheel's sideways slip alone, and it has to exceed the
  // limit, where a slip equal to the limit already marks a wheel as skidding. Without that wheel
  // the flag keeps its last value.
  if (DriftPointController* drift = GetComponent<DriftPointController>()) {
    if (WheelCollider* rl = wheelcolliderList[kRL].get()) {
      rl->GetGroundHit(hit);
      drift->drifting = std::fabs(hit.sidewaysSlip) > sidewaySlipLimit;
    }
  }
}

// ---------------------------------------------------------------- every physics step

void Car_Controller::OnPhysicsStep() {
  engine::RigidBody* body = rigid.get();
  if (!ready_ || !body) return;
  // Drive comes before the limiter because it sets the speedLimit the limiter enforces and may set
  // motor torque that the limiter then removes.
  Drive();
  SpeedLimiter();
  // Pushes along the car's own down axis, in proportion to metres per second and not to the
  // displayed speed: 50 of downforce at 30 m/s gives 1500.
  body->AddForce(-transform().up() * downforce * body->velocity().magnitude());
  StabilizerBars();
  // Local velocity, where z is the speed along the car's nose. Drive and Brakes read it in the
  // next step to tell rolling forwards from standing or rolling back.
  velocityDir = transform().InverseTransformDirection(body->velocity());
}

void Car_Controller::Drive() {
  if (!controllable) {
    // Parked until the race hands over control: a grid on a slope would otherwise roll the cars
    // off their slots during the countdown.
    for (auto& collider : wheelcolliderList) {
      collider->motorTorque = 0.0f;
      collider->brakeTorque = brakeTorque;
    }
    // Leaves before steering, boost, slipstream and nitro, so driver inputs have no effect while
    // parked. The rest of the physics step still runs.
    return;
  }
  engine::RigidBody& body = *rigid;
  // With the default gears, 60 in gear 3 lies in the band 50 to 75, a share of 0.4. If the curve
  // gives 0.7 there, 800 of engine torque becomes 560, and half throttle puts 280 on each driven
  // wheel.
  const float share = drivetrain::GearShare(currentGear, currentSpeed, gearSpeeds);
  const float torque = engineTorque * drivetrain::TorqueFactor(torqueCurve, share);
  if (currentSpeed <= speedLimit) {
    // In reverse the brake pedal acts as the throttle and the torque curve is left out: brakeInput
    // 0.5 gives -400 with the default engine. The reversing flag is the one from the previous
    // step.
    for (std::size_t i = 0; i < wheelcolliderList.size(); ++i)
      if (drivenWheel(i))
        wheelcolliderList[i]->motorTorque = reversing ? -engineTorque * brakeInput : torque * motorInput;
  }

  // Has to follow the motor torque above, because braking sets the driven wheels' torque to 0 and
  // would otherwise be overwritten.
  Brakes();
  HelpSteer(*this, 0.5f);
  for (std::size_t i = 0; i < wheelcolliderList.size(); ++i) {
    if (!drivenWheel(i)) continue;
    // The whole curve is read, changed and written back so that its other values survive.
    // Repeating this each step lets a change of traction take effect while driving; the default of
    // 0.5 gives a stiffness of 1.5.
    engine::WheelFrictionCurve curve = wheelcolliderList[i]->sidewaysFriction;
    curve.stiffness = traction + 1.0f;
    wheelcolliderList[i]->sidewaysFriction = curve;
  }

  // With a 30 degree lock and a top speed of 150, a speed of 75 gives a blend of 0.25 and a lock
  // of 26.25 degrees; steerInput -0.5 then turns the wheels by -13.125.
  currentSteerAngle = drivetrain::SteerLock(maxSteerAngle, currentSpeed, topSpeed);
  const float steer = Clamp(currentSteerAngle * steerInput, -maxSteerAngle, maxSteerAngle);
  wheelcolliderList[kFL]->steerAngle = steer;
  wheelcolliderList[kFR]->steerAngle = steer;

  // The brake pedal slows the car while it rolls forwards and becomes reverse once its forward
  // speed is down to 0.01 or less. Releasing the pedal ends reversing at once and brings back the
  // forward limit.
  reversing = brakeInput > 0.0f && velocityDir.z <= 0.01f;
  speedLimit = reversing ? maxReverseSpeed : topSpeed;

  if (engine::Transform* wheel = steeringWheel.get()) {
    // The cockpit wheel turns twice as far as the road wheels and the opposite way about its z
    // axis: 15 degrees of steering gives -30. The target starts from the car's rotation, so it
    // follows the body.
    const engine::Quaternion target =
        transform().rotation() *
        engine::Quaternion::Euler(10.0f, 0.0f, -2.0f * wheelcolliderList[kFL]->steerAngle);
    wheel->set_rotation(
        engine::Quaternion::Lerp(wheel->rotation(), target, 5.0f * world().time().deltaTime()));
  }

  // A constant push on top of the wheel torque, not scaled by the pedal. It stops at the limit
  // chosen just above.
  if (currentSpeed < speedLimit && motorInput > 0.0f) body.AddForce(forward() * boost);
  if (enableSlipstream) inSlipstream = PullInSlipstream(*this);
  if (enableNitro) BurnNitro(*this);
}

void Car_Controller::Brakes() {
  engine::RigidBody& body = *rigid;
  // Clearing all four wheels also releases the torque left from being parked. The foot brake gives
  // way while reversing, since its pedal is then the throttle, and once the handbrake reaches 0.1.
  if (reversing || brakeInput <= 0.0f || handbrakeInput >= 0.1f) {
    for (auto& collider : wheelcolliderList) collider->brakeTorque = 0.0f;
  } else {
    // The push on the body is the same at any pedal depth, while the wheel torque scales with it:
    // brakeInput 0.5 gives the full 15000 here but 1000 of torque on each driven wheel.
    body.AddForce(-forward() * brakeForce);
    for (std::size_t i = 0; i < wheelcolliderList.size(); ++i) {
      if (!drivenWheel(i)) continue;
      wheelcolliderList[i]->brakeTorque = brakeTorque * brakeInput;
      wheelcolliderList[i]->motorTorque = 0.0f;
    }
  }
  // Comes after the clearing above, which would otherwise wipe it. Half a handbrake puts 3000 on
  // each rear wheel.
  if (handbrakeInput > 0.0f) {
    wheelcolliderList[kRL]->brakeTorque = handbrakeInput * handbrakeTourque;
    wheelcolliderList[kRR]->brakeTorque = handbrakeInput * handbrakeTourque;
  }
  // Rolling with neither pedal pressed loses speed gently, as engine braking would.
  if (motorInput == 0.0f && brakeInput == 0.0f && body.velocity().magnitude() > 1.0f)
    body.AddForce(velocityDir.z >= 0.01f ? -forward() * 250.0f : forward() * 250.0f);
  if (engine::SceneObject* lights = brakelightGroup.get()) {
    // The lights follow the pedal alone, so they also shine while it is used to reverse. A light
    // touch up to 0.3 leaves them off.
    const bool on = brakeInput > 0.3f;
    if (lights->activeSelf() != on) lights->SetActive(on);
  }
}

void Car_Controller::SpeedLimiter() {
  // The rounded speed is compared, so 150.4 still passes a limit of 150.
  if (currentSpeed <= speedLimit) return;
  engine::RigidBody& body = *rigid;
  const float perMetrePerSecond = _speedUnit == SpeedUnit::MPH ? drivetrain::kMphPerMetrePerSecond
                                                               : drivetrain::kKphPerMetrePerSecond;
  // Keeps the direction of travel and changes its length only. The limit is in display units and
  // the body in metres per second, so 150 MPH becomes about 67 m/s.
  body.set_velocity(body.velocity().normalized() * (speedLimit / perMetrePerSecond));
  for (std::size_t i = 0; i < wheelcolliderList.size(); ++i)
    if (drivenWheel(i)) wheelcolliderList[i]->motorTorque = 0.0f;
}

void Car_Controller::StabilizerBars() {
  // This method is public and registered as an operation, so it can be called outside the physics
  // step and checks for itself that set-up succeeded.
  if (!ready_ || !rigid) return;
  AntiRoll(*wheelcolliderList[kFL], *wheelcolliderList[kFR], false);
  AntiRoll(*wheelcolliderList[kRL], *wheelcolliderList[kRR], true);
}

void Car_Controller::AntiRoll(WheelCollider& left, WheelCollider& right, bool rear) {
  engine::WheelHit hit;
  auto travel = [&hit](WheelCollider& wheel, bool& grounded) {
    grounded = wheel.GetGroundHit(hit);
    // A wheel in the air counts as fully extended, the far end of the travel range.
    if (!grounded) return 1.0f;
    // The contact point is taken into the wheel's own space, where it lies below the centre at a
    // negative y; the sign is flipped to get a positive depth.
    const float depth = -(wheel.transform().InverseTransformPoint(hit.point) - wheel.center).y;
    return drivetrain::WheelTravel(depth, wheel.radius, wheel.suspensionDistance);
  };
  bool leftGrounded = false, rightGrounded = false;
  const float travelL = travel(left, leftGrounded);
  const float travelR = travel(right, rightGrounded);
  // Positive when the left side is more extended. With travel 0.3 on the left and 0.8 on the
  // right, 8000 gives -4000: the compressed left side is pushed up by 4000 and the right side down
  // by as much, which levels the body.
  const float force = (travelL - travelR) * antiRollAmount;
  engine::RigidBody& body = *rigid;
  // Only a wheel on the ground passes its force on, so with one wheel lifted the other side is
  // still corrected.
  if (leftGrounded)
    body.AddForceAtPosition(left.transform().up() * -force, left.transform().TransformPoint(left.center));
  if (rightGrounded)
    body.AddForceAtPosition(right.transform().up() * force, right.transform().TransformPoint(right.center));
  // Extra yaw in the direction of steering while on the throttle, tied to the rear axle so that it
  // is added once per step and not once per axle. Half steering at full throttle gives 2500.
  if (rear && leftGrounded && rightGrounded && currentSpeed > 5.0f)
    body.AddRelativeTorque(Vector3::up() * steerInput * motorInput * 5000.0f);
}

// ---------------------------------------------------------------- impacts

void Car_Controller::OnCollisionEnter(const engine::Collision& collision) {
  PlayImpactSounds(world(), collision, currentSpeed, crashSounds);
}

}  // namespace Kestrel

BUSGAME_REFLECT_ENUM(Kestrel::Car_Controller::Propulsion) {
  using P = Kestrel::Car_Controller::Propulsion;
  e.Value(P::RWD, "RWD").Value(P::FWD, "FWD");
}

BUSGAME_REFLECT_ENUM(Kestrel::Car_Controller::SpeedUnit) {
  using U = Kestrel::Car_Controller::SpeedUnit;
  e.Value(U::MPH, "MPH").Value(U::KPH, "KPH");
}

// Live state such as currentSpeed, gearSpeeds and velocityDir is registered beside the tuning
// values; the private ready_ is not, so set-up alone decides it.
BUSGAME_REFLECT(Kestrel::Car_Controller) {
  using Kestrel::Car_Controller;
  type.Base<engine::Behaviour>()
      .Field("_propulsion", &Car_Controller::_propulsion)
      .Field("_speedUnit", &Car_Controller::_speedUnit)
      .Field("FL_Wheel", &Car_Controller::FL_Wheel)
      .Field("FR_Wheel", &Car_Controller::FR_Wheel)
      .Field("RL_Wheel", &Car_Controller::RL_Wheel)
      .Field("RR_Wheel", &Car_Controller::RR_Wheel)
      .Field("wheeltransformList", &Car_Controller::wheeltransformList)
      .Field("FL_WheelCollider", &Car_Controller::FL_WheelCollider)
      .Field("FR_WheelCollider", &Car_Controller::FR_WheelCollider)
      .Field("RL_WheelCollider", &Car_Controller::RL_WheelCollider)
      .Field("RR_WheelCollider", &Car_Controller::RR_WheelCollider)
      .Field("wheelcolliderList", &Car_Controller::wheelcolliderList)
      .Field("wheelsComponent", &Car_Controller::wheelsComponent)
      .Field("engineTorque", &Car_Controller::engineTorque)
      .Field("brakeTorque", &Car_Controller::brakeTorque)
      .Field("handbrakeTourque", &Car_Controller::handbrakeTourque)
      .Field("maxSteerAngle", &Car_Controller::maxSteerAngle)
      .Field("topSpeed", &Car_Controller::topSpeed)
      .Field("boost", &Car_Controller::boost)
      .Field("currentSpeed", &Car_Controller::currentSpeed)
      .Field("maxReverseSpeed", &Car_Controller::maxReverseSpeed)
      .Field("currentSteerAngle", &Car_Controller::currentSteerAngle)
      .Field("brakeForce", &Car_Controller::brakeForce)
      .Field("numberOfGears", &Car_Controller::numberOfGears)
      .Field("currentGear", &Car_Controller::currentGear)
      .Field("gearSpeeds", &Car_Controller::gearSpeeds)
      .Field("torqueCurve", &Car_Controller::torqueCurve)
      .Field("rigid", &Car_Controller::rigid)
      .Field("centerOfMass", &Car_Controller::centerOfMass)
      .Field("antiRollAmount", &Car_Controller::antiRollAmount)
      .Field("downforce", &Car_Controller::downforce)
      .Field("steerHelper", &Car_Controller::steerHelper)
      .Field("traction", &Car_Controller::traction)
      .Field("forwardSlipLimit", &Car_Controller::forwardSlipLimit)
      .Field("sidewaySlipLimit", &Car_Controller::sidewaySlipLimit)
      .Field("engineAudioSource", &Car_Controller::engineAudioSource)
      .Field("nitroAudioSource", &Car_Controller::nitroAudioSource)
      .Field("engineSound", &Car_Controller::engineSound)
      .Field("nitroSound", &Car_Controller::nitroSound)
      .Field("crashSounds", &Car_Controller::crashSounds)
      .Field("controllable", &Car_Controller::controllable)
      .Field("reversing", &Car_Controller::reversing)
      .Field("enableSlipstream", &Car_Controller::enableSlipstream)
      .Field("enableNitro", &Car_Controller::enableNitro)
      .Field("usingNitro", &Car_Controller::usingNitro)
      .Field("onPenaltySurface", &Car_Controller::onPenaltySurface)
      .Field("brakelightGroup", &Car_Controller::brakelightGroup)
      .Field("steeringWheel", &Car_Controller::steeringWheel)
      .Field("speedLimit", &Car_Controller::speedLimit)
      .Field("velocityDir", &Car_Controller::velocityDir)
      .Field("currentRotation", &Car_Controller::currentRotation)
      .Field("topspeedCache", &Car_Controller::topspeedCache)
      .Field("slipstreamRayHeight", &Car_Controller::slipstreamRayHeight)
      .Field("slipstreamRayLength", &Car_Controller::slipstreamRayLength)
      .Field("slipstreamStrength", &Car_Controller::slipstreamStrength)
      .Field("nitroStrength", &Car_Controller::nitroStrength)
      .Field("nitroRegenerationRate", &Car_Controller::nitroRegenerationRate)
      .Field("nitroDepletionRate", &Car_Controller::nitroDepletionRate)
      .Field("nitroCapacity", &Car_Controller::nitroCapacity)
      .Field("nitroAddedSpeed", &Car_Controller::nitroAddedSpeed)
      .Field("nitroTopSpeed", &Car_Controller::nitroTopSpeed)
      .Field("nitroGroup", &Car_Controller::nitroGroup)
      .Field("motorInput", &Car_Controller::motorInput)
      .Field("brakeInput", &Car_Controller::brakeInput)
      .Field("steerInput", &Car_Controller::steerInput)
      .Field("handbrakeInput", &Car_Controller::handbrakeInput)
      .Field("inSlipstream", &Car_Controller::inSlipstream)
      .Operation("StabilizerBars", &Car_Controller::StabilizerBars);
}
