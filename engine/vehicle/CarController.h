#pragma once
// The wheeled-vehicle package's car controller (drives the bus). It turns four driver inputs
// (gas, brake, handbrake, steer) into wheel torques and steering on its WheelColliders every
// physics step, with an automatic gearbox, reverse at standstill, brake and reverse lights, and an
// engine sound whose pitch follows the rpm.
//
// Who drives: while `externalController` is off, the package reads the player's keyboard, game
// controller and (on a touch screen) its on-screen controls itself; while it is on, a driver
// component (the AI) writes the inputs. While `canControl` is off the vehicle holds its brakes and
// ignores every input (the starting grid, a finished racer that does not drive on).
//
// Designer tuning is in kilometres per hour and newton metres, whatever unit the speed is shown in.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace engine {

class AudioSource;
class RigidBody;
class WheelCollider;

/// One wheel of the vehicle: its physics wheel, the visible mesh placed on it, and its jobs.
struct VehicleWheel {
  Ref<WheelCollider> collider;
  Ref<Transform> mesh;
  bool steer = false;
  bool drive = false;
  bool handbrake = false;
  bool skidding = false;  // output: the tyre slips past the controller's limits this frame
};

// Aligned to a cache line, its fields grouped by who reads them: what both the physics step and
// the frame read first, then the step's own, then the frame's own. A field of racers outgrows the
// cache, and every line a phase touches is fetched again in each phase.
class alignas(64) CarController : public Behaviour {
 public:
  // ---- read by the step and the frame alike
  bool canControl = true;
  bool externalController = false;  // inputs come from the AI driver while set

 private:
  bool reversing_ = false;
  bool yawValid_ = false;

 public:
  // ---- driver inputs: gas, brake and handbrake 0..1, steer -1..1
  float gasInput = 0;
  float brakeInput = 0;
  float handbrakeInput = 0;
  float steerInput = 0;

 private:
  float forwardSpeed_ = 0;
  float footBrake_ = 0;

 public:
  // ---- tuning: parts
  std::vector<VehicleWheel> wheels;  // in left/right pairs, front first (anti-roll works per pair)

  // ---- tuning: drive
  float maxSpeed = 90.0f;            // km/h
  float maxReverseSpeed = 20.0f;     // km/h
  float motorTorque = 12000.0f;      // N m over all driven wheels at low speed
  float brakeTorque = 30000.0f;      // N m over all wheels at full brake
  float handbrakeTorque = 20000.0f;  // N m over the handbrake wheels
  float engineBraking = 0.04f;       // share of the brake torque while coasting in gear

  // ---- tuning: handling
  float maxSteerAngle = 38.0f;  // degrees at low speed
  // The lock shrinks with speed so that full steering asks the tyres for at most this sideways
  // acceleration (m/s2): a bus driven flat out round a bend runs wide rather than tipping over.
  float maxCorneringAcceleration = 6.5f;
  float minSteerAngle = 3.0f;          // the lock never shrinks below this
  float steerSpeed = 120.0f;           // degrees per second the road wheels turn
  float antiRollStiffness = 25000.0f;  // N per metre of travel difference across a pair
  float downforce = 30.0f;             // N per m/s
  float steerHelper = 0.15f;           // share of each yaw change given to the velocity

  // ---- outputs
  float speed = 0;  // current speed in the package's speed unit, never negative
  int gear = 0;     // 1.. forward gears, -1 reverse, 0 neutral at a standstill

 private:
  Ref<RigidBody> body_;
  float steerAngle_ = 0;
  float wheelbase_ = 6.0f;
  float lastYaw_ = 0;
  float engineRpm_ = 0;
  float engineVolume_ = -1;  // the engine source's volume as the template set it; read on first use

 public:
  // ---- tuning: gearbox and engine sound, read by the frame
  int gearCount = 5;
  float idleRpm = 700.0f;
  float maxRpm = 2600.0f;
  float minEnginePitch = 0.7f;
  float maxEnginePitch = 1.6f;
  // A wheel whose slip reaches either limit counts as skidding (marks, smoke, tyre squeal).
  float forwardSlipLimit = 0.5f;
  float sidewaysSlipLimit = 0.25f;
  Ref<SceneObject> brakeLights;
  Ref<SceneObject> reverseLights;
  Ref<AudioSource> engineSound;
  Vector3 centerOfMass{0.0f, 0.9f, 0.0f};

  // ---- read-outs
  float maxSpeedInUnit() const;                         // maxSpeed in the package's speed unit
  float forwardSpeed() const { return forwardSpeed_; }  // m/s along the body, negative backwards
  float engineRpm() const { return engineRpm_; }
  bool reversing() const { return reversing_; }
  // Distance between the frontmost and rearmost wheels, metres.
  float wheelbase() const;
  float currentSteerAngle() const { return steerAngle_; }
  RigidBody* body() const { return body_.get(); }

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnPhysicsStep() override;

 private:
  void ReadPlayerInput();
  void Drive(float step);
  void ApplyAntiRoll();
  void ApplySteerHelper();
  void UpdateGear();
  void UpdateLights();
  void UpdateEngineSound();
  void PlaceWheelMeshes();
  void UpdateSkidding();
};

}  // namespace engine
