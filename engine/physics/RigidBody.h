#pragma once
// A simulated body. Every collider on its object and on its children (down to the next rigid
// body) forms one compound shape. Tuning fields are picked up before each physics step; velocity,
// forces and moves act on the simulation at once.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
  FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) ==
         static_cast<std::uint32_t>(flag);
}

// Aligned to a cache line, with the slot and kind that every velocity read and force asks first
// on the line after the behaviour's own.
class alignas(64) RigidBody : public Behaviour {
 private:
  int slot_ = -1;
  bool isKinematic_ = false;

 public:
  ~RigidBody() override;

  // ---- tuning (read before every step)
  float mass = 1.0f;
  // Fraction of velocity lost per second, as a linear damping: v *= 1 - drag * step.
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  // Radians per second; spin above it is clamped after each step.
  float maxAngularVelocity = 7.0f;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  bool isKinematic() const { return isKinematic_; }
  void set_isKinematic(bool value);

  // Local to the body's transform. Until set, it is the centre of the colliders' bounding box.
  Vector3 centerOfMass() const;
  void set_centerOfMass(const Vector3& local);
  void ResetCenterOfMass();
  // The centre as the designer set it, and whether it follows the colliders instead.
  const Vector3& centerOfMassSetting() const { return centerOfMass_; }
  bool centerOfMassAutomatic() const { return !centerOfMassSet_; }
  void set_centerOfMassAutomatic(bool value) {
    if (value)
      ResetCenterOfMass();
    else
      set_centerOfMass(centerOfMass_);
  }
  Vector3 worldCenterOfMass() const;

  // ---- state
  Vector3 velocity() const;
  void set_velocity(const Vector3& value);
  // Radians per second, world axes.
  Vector3 angularVelocity() const;
  void set_angularVelocity(const Vector3& value);
  Vector3 position() const;
  void set_position(const Vector3& value);
  Quaternion rotation() const;
  void set_rotation(const Quaternion& value);
  // Velocity of the body at a world point, spin included.
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;
  Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;

  // ---- forces (world axes unless "Relative")
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);

  // A kinematic body is at exactly this pose after the next step, and pushes dynamic bodies on
  // the way; a dynamic body is placed there at the next step.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class WheelCollider;  // applies its forces without waking a parked body
  btRigidBody* body() const;   // null while not simulated (disabled, inactive)
  PhysicsWorld& physics() const;

  bool centerOfMassSet_ = false;
  Vector3 centerOfMass_;
  // Kept while there is no simulated body, handed over when one is built.
  Vector3 velocity_;
  Vector3 angularVelocity_;
  bool hasMoveTarget_ = false;
  Vector3 movePosition_;
  bool hasRotationTarget_ = false;
  Quaternion moveRotation_;
};

}  // namespace engine
