/*
 * Passes velocities, forces and sleep requests on to the Bullet body that the physics world holds
 * for this component, and falls back on stored values where a question can still be answered
 * without one. Most calls go through body(), so a null result from it means the component is not
 * being simulated. OnEnable and OnDisable register and unregister the component. Changes to the
 * kinematic flag or the centre of mass are stored first and then reported with BodyChanged(), but
 * only once a slot has been given. Move targets are just recorded here for the world to pick up.
 */
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Reflect.h"

namespace engine {

RigidBody::~RigidBody() = default;

PhysicsWorld& RigidBody::physics() const {
  return world().System<PhysicsWorld>();
}

// The slot starts at -1, so an unregistered component returns here without looking up the physics
// system. Both tests come before physics(), which has to go through world().
btRigidBody* RigidBody::body() const {
  if (slot_ < 0 || !attached()) return nullptr;
  return physics().BodyOf(*this);
}

void RigidBody::OnEnable() {
  physics().Register(*this);
}

void RigidBody::OnDisable() {
  // The system is looked up by pointer and tested, so disabling still works in a world that has no
  // physics system.
  if (auto* p = world().FindSystem<PhysicsWorld>()) p->Unregister(*this);
}

void RigidBody::set_isKinematic(bool value) {
  // Setting the same value again must not report a change to the physics world.
  if (isKinematic_ == value) return;
  isKinematic_ = value;
  if (slot_ >= 0) physics().BodyChanged(*this);
}

Vector3 RigidBody::centerOfMass() const {
  if (btRigidBody* b = body()) {
    // The simulated body sits at the centre of mass; express it in the transform's frame.
    return transform().InverseTransformPoint(FromBt(b->getWorldTransform().getOrigin()));
  }
  return centerOfMass_;
}

// There is no early return for an equal value: set_centerOfMassAutomatic(false) passes in
// centerOfMass_ itself and relies on this call to mark it as set and report the change.
void RigidBody::set_centerOfMass(const Vector3& local) {
  centerOfMass_ = local;
  centerOfMassSet_ = true;
  if (slot_ >= 0) physics().BodyChanged(*this);
}

void RigidBody::ResetCenterOfMass() {
  // Only the flag is cleared. The stored centre stays, so turning the automatic mode off later
  // brings the same numbers back.
  centerOfMassSet_ = false;
  if (slot_ >= 0) physics().BodyChanged(*this);
}

Vector3 RigidBody::worldCenterOfMass() const {
  if (btRigidBody* b = body()) return FromBt(b->getWorldTransform().getOrigin());
  return transform().TransformPoint(centerOfMass_);
}

// This is the velocity of the centre of mass. On a spinning body the transform's origin can move
// differently; GetPointVelocity() gives the velocity there.
Vector3 RigidBody::velocity() const {
  if (btRigidBody* b = body()) return FromBt(b->getLinearVelocity());
  return velocity_;
}

void RigidBody::set_velocity(const Vector3& value) {
  velocity_ = value;
  if (btRigidBody* b = body()) {
    b->setLinearVelocity(ToBt(value));
    // Bullet does not move a sleeping body, so a non-zero velocity has to wake it. Writing zero
    // leaves a parked body asleep.
    if (value.sqrMagnitude() > 0) b->activate(true);
  }
}

Vector3 RigidBody::angularVelocity() const {
  if (btRigidBody* b = body()) return FromBt(b->getAngularVelocity());
  return angularVelocity_;
}

void RigidBody::set_angularVelocity(const Vector3& value) {
  angularVelocity_ = value;
  if (btRigidBody* b = body()) {
    b->setAngularVelocity(ToBt(value));
    if (value.sqrMagnitude() > 0) b->activate(true);
  }
}

Vector3 RigidBody::position() const {
  // The pose comes from the transform and not from the Bullet body, whose origin is the centre of
  // mass and so may lie elsewhere.
  return transform().position();
}
void RigidBody::set_position(const Vector3& value) {
  transform().set_position(value);
}
Quaternion RigidBody::rotation() const {
  return transform().rotation();
}
void RigidBody::set_rotation(const Quaternion& value) {
  transform().set_rotation(value);
}

// Adds spin to the linear velocity as v + w x r, where r runs from the centre of mass to the point
// in world axes, despite the "Local" in Bullet's name. With v = (0, 0, 10), w = (0, 2, 0) and r =
// (3, 0, 0) the cross product is (0, 0, -6), so the point moves at (0, 0, 4). The last line does
// the same with the stored values.
Vector3 RigidBody::GetPointVelocity(const Vector3& worldPoint) const {
  if (btRigidBody* b = body())
    return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getWorldTransform().getOrigin()));
  return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

Vector3 RigidBody::GetRelativePointVelocity(const Vector3& localPoint) const {
  return GetPointVelocity(transform().TransformPoint(localPoint));
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
  btRigidBody* b = body();
  // Without a body, or on a kinematic one, the force is dropped; it is not kept for later.
  if (!b || isKinematic_) return;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      b->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides the force by the mass when it steps, so multiplying first leaves the plain
      // acceleration: 2 on a mass of 1000 is applied as 2000.
      b->applyCentralForce(f * mass);
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      // Bullet's force and impulse calls apply the linear factor themselves, but
      // setLinearVelocity() does not. Without the product here an axis with factor 0 would start
      // to move.
      b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
      break;
  }
  // Even a zero force wakes the body, unlike a zero passed to set_velocity().
  b->activate(true);
}

void RigidBody::AddRelativeForce(const Vector3& force, ForceMode mode) {
  AddForce(transform().TransformDirection(force), mode);
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
  btRigidBody* b = body();
  if (!b || isKinematic_) return;
  const btVector3 t = ToBt(torque);
  // Acceleration and velocity change ignore the inertia: multiply through it in body axes.
  auto throughInertia = [b](const btVector3& value) {
    const btMatrix3x3& basis = b->getWorldTransform().getBasis();
    const btVector3 inv = b->getInvInertiaDiagLocal();
    btVector3 local = basis.transpose() * value;
    // Dividing by the inverse inertia multiplies by the inertia: for an inverse of 0.5, a wanted 3
    // becomes a torque of 6, which Bullet turns back into 3. An inverse of 0 marks an axis that
    // cannot be turned, so it gets no torque instead of a division by zero.
    local = btVector3(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                      inv.z() > 0 ? local.z() / inv.z() : 0);
    return basis * local;
  };
  switch (mode) {
    case ForceMode::Force:
      b->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      b->applyTorque(throughInertia(t));
      break;
    case ForceMode::Impulse:
      b->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      // As with the linear velocity, the factor must be applied by hand because the setter skips
      // it.
      b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
      break;
  }
  b->activate(true);
}

void RigidBody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
  AddTorque(transform().TransformDirection(torque), mode);
}

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
  btRigidBody* b = body();
  if (!b || isKinematic_) return;
  const btVector3 f = ToBt(force);
  // Bullet expects the arm from the centre of mass in world axes. A force whose line passes
  // through that centre adds no spin.
  const btVector3 arm = ToBt(worldPoint) - b->getWorldTransform().getOrigin();
  switch (mode) {
    case ForceMode::Force:
      b->applyForce(f, arm);
      break;
    case ForceMode::Acceleration:
      // Scaling by the mass makes only the centre's acceleration independent of it; the spin still
      // depends on the inertia and the arm.
      b->applyForce(f * mass, arm);
      break;
    case ForceMode::Impulse:
      b->applyImpulse(f, arm);
      break;
    case ForceMode::VelocityChange:
      // An impulse of f * mass changes the centre's velocity by f and also adds the spin due to
      // the arm, which setting the linear velocity would leave out.
      b->applyImpulse(f * mass, arm);
      break;
  }
  b->activate(true);
}

// Nothing moves yet, and no body is needed. A second call before the target is used replaces the
// first, and the separate flags let position and rotation be given independently.
void RigidBody::MovePosition(const Vector3& position) {
  movePosition_ = position;
  hasMoveTarget_ = true;
}

void RigidBody::MoveRotation(const Quaternion& rotation) {
  moveRotation_ = rotation;
  hasRotationTarget_ = true;
}

void RigidBody::Sleep() {
  if (btRigidBody* b = body()) {
    if (isKinematic_) return;
    // The velocities are cleared first so that the body does not resume its old motion when
    // something wakes it.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
  }
}

void RigidBody::WakeUp() {
  if (btRigidBody* b = body()) b->activate(true);
}

bool RigidBody::IsSleeping() const {
  btRigidBody* b = body();
  // A component without a body and a kinematic one both count as awake.
  return b && !isKinematic_ && !b->isActive();
}

}  // namespace engine

BUSGAME_REFLECT_ENUM(engine::RigidbodyConstraints) {
  using C = engine::RigidbodyConstraints;
  e.Value(C::None, "None")
      .Value(C::FreezePositionX, "FreezePositionX")
      .Value(C::FreezePositionY, "FreezePositionY")
      .Value(C::FreezePositionZ, "FreezePositionZ")
      .Value(C::FreezeRotationX, "FreezeRotationX")
      .Value(C::FreezeRotationY, "FreezeRotationY")
      .Value(C::FreezeRotationZ, "FreezeRotationZ")
      .Value(C::FreezePosition, "FreezePosition")
      .Value(C::FreezeRotation, "FreezeRotation")
      .Value(C::FreezeAll, "FreezeAll");
}
BUSGAME_REFLECT_ENUM(engine::ForceMode) {
  using M = engine::ForceMode;
  e.Value(M::Force, "Force")
      .Value(M::Acceleration, "Acceleration")
      .Value(M::Impulse, "Impulse")
      .Value(M::VelocityChange, "VelocityChange");
}
BUSGAME_REFLECT(engine::RigidBody) {
  using engine::RigidBody;
  // Reading "centerOfMass" marks the centre as set, so in the opposite order it would undo an
  // automatic flag that was just read. The velocities are registered with a getter only.
  type.Base<engine::Behaviour>()
      .Field("mass", &RigidBody::mass)
      .Field("drag", &RigidBody::drag)
      .Field("angularDrag", &RigidBody::angularDrag)
      .Field("useGravity", &RigidBody::useGravity)
      .Field("maxAngularVelocity", &RigidBody::maxAngularVelocity)
      .Field("constraints", &RigidBody::constraints)
      .Property("isKinematic", &RigidBody::isKinematic, &RigidBody::set_isKinematic)
      // The designer's centre; "centerOfMassAutomatic" (read after it) makes it follow the colliders.
      .Property("centerOfMass", &RigidBody::centerOfMassSetting, &RigidBody::set_centerOfMass)
      .Property("centerOfMassAutomatic", &RigidBody::centerOfMassAutomatic,
                &RigidBody::set_centerOfMassAutomatic)
      .Property("velocity", &RigidBody::velocity)
      .Property("angularVelocity", &RigidBody::angularVelocity)
      .Property("worldCenterOfMass", &RigidBody::worldCenterOfMass)
      .Property("isSleeping", &RigidBody::IsSleeping)
      .Operation("Sleep", &RigidBody::Sleep)
      .Operation("WakeUp", &RigidBody::WakeUp)
      .Operation("ResetCenterOfMass", &RigidBody::ResetCenterOfMass);
}
