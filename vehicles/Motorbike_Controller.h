#pragma once
// The kit's motorbike: a front wheel that steers and a rear wheel that drives and brakes. It turns
// the driver inputs (motor, brake, steer and nitro, written by the player's or the AI's driver)
// into wheel torques, a speed-dependent steering lock and forces on the body every physics step,
// with gears, a boost, downforce, a steer helper, slipstream and nitro. The body never rolls: the
// lean into bends is a visual tilt of the chassis from the yaw rate, which a ghost or a replay
// takes over while it plays. The body's pitch is held inside wheelie and stoppie limits. Every
// frame it shifts gears, drives the engine sound, places the wheel meshes, flags skidding wheels
// and publishes the speed and gear the HUD reads. The race hands over control at the start.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
struct AudioClip;
class AudioSource;
class RigidBody;
class WheelCollider;
}  // namespace engine

namespace Kestrel {

class Wheels;

class Motorbike_Controller : public engine::Behaviour {
 public:
  enum class SpeedUnit { MPH = 0, KPH = 1 };

  SpeedUnit _speedUnit = SpeedUnit::MPH;
  engine::Ref<engine::Transform> frontWheelTransform, rearWheelTransform;
  std::vector<engine::Ref<engine::Transform>> wheeltransformList;
  engine::Ref<engine::WheelCollider> frontWheelCollider, rearWheelCollider;
  std::vector<engine::Ref<engine::WheelCollider>> wheelcolliderList;
  std::vector<engine::Ref<Wheels>> wheelsComponent;
  float forwardSlipLimit = 0.4f;
  float sidewaySlipLimit = 0.35f;
  float engineTorque = 1000;
  float brakeTorque = 1000;
  float maxSteerAngle = 30;
  float topSpeed = 150;  // in _speedUnit; raised while nitro burns
  float boost = 2000;
  float currentSpeed = 0;  // output, in _speedUnit, whole numbers, never negative
  float brakeForce = 8000;
  int numberOfGears = 6;
  int currentGear = 1;
  engine::Vector3 centerOfMass{0, 0, 0};
  float downforce = 100;
  float leanAmount = 60;    // lean degrees per rad/s of yaw rate
  float maxLeanAngle = 40;  // degrees
  float leanDamping = 2.5f;
  float steerHelper = 0.5f;
  float traction = 0.5f;
  float lean = 0;  // current lean, degrees
  // Pitch limits of the body, degrees: nose up (wheelie) and nose down (stoppie).
  float maxWheelieAngle = 25;
  float maxStoppieAngle = 15;

  engine::Ref<engine::AudioSource> engineAudioSource, nitroAudioSource;
  std::shared_ptr<engine::AudioClip> engineSound, nitroSound;
  std::vector<std::shared_ptr<engine::AudioClip>> crashSounds;

  bool controllable = false;
  bool reversing = false;
  bool enableSlipstream = false;
  bool enableNitro = false;
  bool usingNitro = false;
  engine::Ref<engine::SceneObject> chassis;  // the visible body that leans
  engine::Ref<engine::SceneObject> handlebars;
  engine::Ref<engine::SceneObject> brakelightGroup;
  float topspeedCache = 0;

  float slipstreamRayHeight = 0;
  float slipstreamRayLength = 20;
  float slipstreamStrength = 2.5f;
  float nitroStrength = 5;
  float nitroRegenerationRate = 0.1f;
  float nitroDepletionRate = 0.25f;
  float nitroCapacity = 1;
  float nitroAddedSpeed = 20;
  engine::Ref<engine::SceneObject> nitroGroup;

  // Driver inputs: motor and brake 0..1, steer -1..1 (a motorbike has no handbrake).
  float motorInput = 0;
  float brakeInput = 0;
  float steerInput = 0;

  void OnStart() override;
  void OnUpdate() override;
  void OnPhysicsStep() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  const std::vector<float>& gears() const { return gearSpeeds; }

 private:
  // The assists shared with the car read the body, the boosted top speed and the last heading kept here.
  template <class Controller>
  friend bool PullInSlipstream(Controller& vehicle);
  template <class Controller>
  friend void BurnNitro(Controller& vehicle);
  template <class Controller>
  friend void HelpSteer(Controller& vehicle, float share);

  bool SetupWheels();
  void SetupAudio();
  void Ride();
  void Brake();
  void Traction();
  void SpeedLimiter();
  void Lean(float dt);
  void HoldPosture();
  void AlignWheels(float dt);
  void SkidFlags();
  bool LeanIsRecorded() const;
  engine::Vector3 forward() const;

  float currentSteerAngle = 0;
  std::vector<float> gearSpeeds;
  engine::Ref<engine::RigidBody> rigid;
  float speedLimit = 0;
  engine::Vector3 velocityDir;
  float currentRotation = 0;
  float nitroTopSpeed = 0;
  engine::Quaternion handlebarsRest_ = engine::Quaternion::identity();  // the bars' pose with the wheel straight
  bool ready_ = false;  // both wheels and the body were found at set-up
};

}  // namespace Kestrel
