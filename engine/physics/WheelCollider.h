#pragma once
// A wheel for a vehicle body: a suspension ray down from the mount, a spring and damper that
// carry the body, and a slip-based tyre model that turns motor, brake and steering into forces
// at the contact patch. The wheel's own spin is integrated from motor, brake and road torque.
// The model is described in docs/physics.md.
//
// The mount is `center` in this object's local space; the wheel hangs below it along this
// object's down axis, from fully compressed (wheel centre at the mount) to fully extended
// (`suspensionDistance` below). The body is the nearest RigidBody on this object or its parents.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BodyAbove.h"
#include "engine/physics/NearbyTriangles.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/WheelFrictionCurve.h"

namespace engine {

class Collider;
class RigidBody;
class PhysicsWorld;

// The part of a contact that the surface and skid readers ask for every frame: the wheel keeps
// it on the two lines after its behaviour's own, so the frame's readers fetch no more.
struct WheelContact {
  Vector3 point;
  Vector3 normal;
  // (rim speed - ground speed) / max(|ground speed|, 1 m/s): positive when the wheel spins
  // faster than the road passes (driving), negative when it turns slower (braking).
  float forwardSlip = 0.0f;
  // Slip angle in radians, positive when the contact slides to the right.
  float sidewaysSlip = 0.0f;
  Collider* collider = nullptr;  // valid until the next step
};

struct WheelHit : WheelContact {
  Vector3 forwardDir;   // along the ground, where the wheel rolls
  Vector3 sidewaysDir;  // along the ground, to the wheel's right
  float force = 0.0f;   // suspension load, newtons
};

// Aligned to a cache line, with what more than one phase of a frame reads kept in the two lines
// after the behaviour's own: a field of racers outgrows the cache, and each line a phase touches
// is fetched again in every phase that touches it.
class alignas(64) WheelCollider final : public Behaviour {
 public:
  // ---- the line the car's controller writes and reads every step, with the grounding and slips
  float motorTorque = 0.0f;  // newton metres, positive drives forward
  float brakeTorque = 0.0f;  // newton metres, always opposes the spin
  float steerAngle = 0.0f;   // degrees about the wheel's up axis, positive to the right
  Vector3 center{0, 0, 0};

 private:
  bool grounded_ = false;
  float compression_ = 0.0f;
  float forwardSlip_ = 0.0f;  // of the last contact, as WheelHit reports them
  float sidewaysSlip_ = 0.0f;
  float hitForce_ = 0.0f;
  float sprungMass_ = 0.0f;
  // ---- the next line: the rest of the last contact that the frame's readers ask for
  Vector3 hitPoint_, hitNormal_;
  Ref<Collider> hitCollider_;
  BodyAbove body_;
  Vector3 hitForward_, hitSideways_;

 public:
  // ---- tuning read by the wheel's own step
  float radius = 0.5f;
  float suspensionDistance = 0.3f;
  JointSpring suspensionSpring;
  float mass = 20.0f;
  // Torque per radian per second that slows a free-spinning wheel (bearings, rolling loss).
  float wheelDampingRate = 0.25f;
  WheelFrictionCurve forwardFriction = WheelFrictionCurve::DefaultForward();
  WheelFrictionCurve sidewaysFriction = WheelFrictionCurve::DefaultSideways();

  // Revolutions per minute, negative when rolling backwards.
  float rpm() const;
  bool isGrounded() const { return grounded_; }
  // False (and `hit` cleared) while the wheel is in the air.
  bool GetGroundHit(WheelHit& hit) const;
  // Parts of the same (cleared in the air): what the surface readers and, slips alone, the skid
  // readers ask each frame.
  bool GetGroundContact(WheelContact& contact) const;
  bool GetGroundSlips(float& forwardSlip, float& sidewaysSlip) const;
  // Where the wheel's centre is and how it is turned (steer and spin), for the wheel mesh.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  RigidBody* attachedRigidbody() const;
  // Share of the body's weight this wheel carries at rest, kilograms.
  float sprungMass() const { return sprungMass_; }
  // Current compression of the suspension in metres (0 = fully extended).
  float compression() const { return compression_; }

  void OnEnable() override;
  void OnDisable() override;

  // Called by the physics world each fixed step, before the simulation.
  void SimulateStep(float step);

 private:
  // One step of a grounded wheel: the suspension's load, the tyre's sideways grip, the brake that
  // locks the wheel or the spin that drives it, and the forces they add up to.
  struct ContactStep;
  void SuspensionStep(ContactStep& s, const RaycastHit& ground);
  void TyreStep(ContactStep& s, const RaycastHit& ground);
  void BrakeLockStep(ContactStep& s) const;
  void ApplyTyreForces(ContactStep& s, const RaycastHit& ground);
  float PushedMass(const ContactStep& s, const Vector3& direction) const;
  float ForwardGrip(const ContactStep& s, float slip) const;
  void UpdateSprungMass(RigidBody& body);
  std::optional<RaycastHit> GroundHit(const RigidBody& body, PhysicsWorld& physics, const Vector3& mount,
                                      const Vector3& up);
  void CastGroundRays(const RigidBody& body, PhysicsWorld& physics);
  float angularVelocity_ = 0.0f;  // radians per second about the axle
  float spinDegrees_ = 0.0f;
  int wheelCount_ = 1;            // wheels on the same body
  float lastBrakeTorque_ = 0.0f;  // a change of brake or steering wakes a parked body
  float lastSteerAngle_ = 0.0f;
  // The physics step whose sprung masses this wheel holds, and for which body: the first wheel
  // of a body to simulate in a step shares the body's weight out over all of them.
  std::uint64_t sprungStep_ = 0;
  const RigidBody* sprungBody_ = nullptr;
  // Storage the sprung-mass share reuses step after step.
  struct SprungScratch {
    // The body's wheels as of the wheel set's `version` and the world's `hierarchy` version:
    // while both stand, none has gone, moved to another body or been joined by another.
    std::vector<WheelCollider*> wheels;
    std::uint64_t version = 0;
    std::uint64_t hierarchy = 0;
    const RigidBody* body = nullptr;
    std::vector<float> x, z, m;
    NearbyTriangles ground;  // the level's triangles under the body's wheels
  } sprungScratch_;
  const RigidBody* lastBody_ = nullptr;  // the body of the last step
  // The step in which this wheel's list of its body's wheels was last checked (sprungScratch_).
  std::uint64_t listCheckedStep_ = 0;
  // The ground under this wheel as found for the step `groundStep_`, for body `groundBody_`, by
  // the first of the body's wheels to simulate in it.
  std::optional<RaycastHit> groundHit_;
  std::uint64_t groundStep_ = 0;
  const RigidBody* groundBody_ = nullptr;
};

}  // namespace engine
