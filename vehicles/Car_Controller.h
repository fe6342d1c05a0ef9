#pragma once
// The kit's car: turns the driver inputs (motor, brake, steer, handbrake and nitro, written by the
// player's or the AI's driver) into wheel torques, steering and forces on the body every physics
// step, with a six-speed box, a torque curve, brakes and a rear handbrake, downforce, anti-roll
// bars, a steer helper, slipstream and nitro. Every frame it shifts gears, drives the engine
// sound, places the wheel meshes, flags skidding wheels for their surface effects and publishes
// the speed and gear the HUD reads. The race hands over control at the start.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
struct AudioClip;
class AudioSource;
class RigidBody;
class WheelCollider;
}  // namespace engine

namespace Kestrel {

class Wheels;

class Car_Controller : public engine::Behaviour {
 public:
  enum class Propulsion { RWD = 0, FWD = 1 };
  enum class SpeedUnit { MPH = 0, KPH = 1 };

  Propulsion _propulsion = Propulsion::RWD;
  SpeedUnit _speedUnit = SpeedUnit::MPH;
  engine::Ref<engine::Transform> FL_Wheel, FR_Wheel, RL_Wheel, RR_Wheel;
  std::vector<engine::Ref<engine::Transform>> wheeltransformList;
  engine::Ref<engine::WheelCollider> FL_WheelCollider, FR_WheelCollider, RL_WheelCollider, RR_WheelCollider;
  std::vector<engine::Ref<engine::WheelCollider>> wheelcolliderList;
  std::vector<engine::Ref<Wheels>> wheelsComponent;

  float engineTorque = 800;
  float brakeTorque = 2000;
  float handbrakeTourque = 6000;
  float maxSteerAngle = 30;
  float topSpeed = 150;  // in _speedUnit; raised while nitro burns
  float boost = 100;
  float currentSpeed = 0;  // output, in _speedUnit, whole numbers, never negative
  float maxReverseSpeed = 75;
  float currentSteerAngle = 0;
  float brakeForce = 15000;
  int numberOfGears = 6;
  int currentGear = 1;
  std::vector<float> gearSpeeds;
  // Engine torque share over each gear's band: (0 = bottom of the band .. 1 = upshift speed,
  // factor). Empty gives the full torque everywhere.
  std::vector<engine::Vector2> torqueCurve;

  engine::Ref<engine::RigidBody> rigid;
  engine::Vector3 centerOfMass{0, 0, 0};
  float antiRollAmount = 8000;
  float downforce = 50;
  float steerHelper = 0.8f;
  float traction = 0.5f;
  float forwardSlipLimit = 0.4f;
  float sidewaySlipLimit = 0.35f;

  engine::Ref<engine::AudioSource> engineAudioSource, nitroAudioSource;
  std::shared_ptr<engine::AudioClip> engineSound, nitroSound;
  std::vector<std::shared_ptr<engine::AudioClip>> crashSounds;

  bool controllable = false;
  bool reversing = false;
  bool enableSlipstream = true;
  bool enableNitro = true;
  bool usingNitro = false;
  bool onPenaltySurface = false;
  engine::Ref<engine::SceneObject> brakelightGroup;
  engine::Ref<engine::Transform> steeringWheel;
  float speedLimit = 0;
  engine::Vector3 velocityDir;
  float currentRotation = 0;
  float topspeedCache = 0;

  float slipstreamRayHeight = 0;
  float slipstreamRayLength = 20;
  float slipstreamStrength = 2.5f;
  float nitroStrength = 5;
  float nitroRegenerationRate = 0.1f;
  float nitroDepletionRate = 0.25f;
  float nitroCapacity = 1;
  float nitroAddedSpeed = 20;
  float nitroTopSpeed = 0;
  engine::Ref<engine::SceneObject> nitroGroup;

  // Driver inputs: motor and brake 0..1, steer -1..1, handbrake 0..1.
  float motorInput = 0;
  float brakeInput = 0;
  float steerInput = 0;
  float handbrakeInput = 0;

  // True while the slipstream ray finds a racer ahead and pulls this car (a read-out).
  bool inSlipstream = false;

  void OnStart() override;
  void OnUpdate() override;
  void OnPhysicsStep() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  /// Anti-roll bars of both axles (also run every physics step).
  void StabilizerBars();

 private:
  bool SetupWheels();
  void SetupAudio();
  void Drive();
  void Brakes();
  void SpeedLimiter();
  void AntiRoll(engine::WheelCollider& left, engine::WheelCollider& right, bool rear);
  void ShiftGears();
  void PlaceWheelMeshes();
  void SkidFlags();
  bool drivenWheel(std::size_t index) const;
  engine::Vector3 forward() const;

  bool ready_ = false;  // the four wheels and the body were found at set-up
};

}  // namespace Kestrel
