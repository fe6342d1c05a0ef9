// The body table: colliders joined into their bodies' compound shapes, bodies rebuilt when they
// change, scene poses pushed into the simulation before a step and simulated poses pulled back.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldSlots.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

// Bullet multiplies the two objects' coefficients; storing square roots makes that product the
// geometric mean of the two materials. It only stands until the contact callback
// (PhysicsWorld::CombineSurfaces) replaces it with the materials' own combination.
float CombinedCoefficient(float value) {
  // Negative values are raised to 0 first, as their root would be NaN. Two materials of 0.36 are
  // stored as 0.6 each, and Bullet's product is 0.36 again.
  return std::sqrt(std::max(0.0f, value));
}

// Layer 3 gives the single bit 8. An invalid layer gives 0, which matches no mask under Bullet's
// default filter.
int LayerGroup(int layer) {
  return Layers::ValidLayer(layer) ? static_cast<int>(1u << layer) : 0;
}

// Tolerates a shift of 0.0001 units (1e-8 is its square). The dot product's sign is dropped
// because a quaternion and its negative are the same rotation.
bool Near(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > 1e-8f) return false;
  return std::abs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-7f;
}

}  // namespace

// ---------------------------------------------------------------- structure

btTransform PhysicsWorld::BodyFrame(const BodySlot& body) const {
  // Bullet places a body by its centre of mass, the scene by the object's origin, so the scene
  // pose is shifted by the centre in body space. An unrotated object at x = 10 with its centre at
  // x = 1 gets a frame at 11, and PullPoses takes the 1 off again. The centre must have been
  // settled by BuildCompound.
  const Transform& t = body.body->transform();
  return ToBt(t.position(), t.rotation()) * btTransform(btQuaternion::getIdentity(), body.centerOfMass);
}

btTransform PhysicsWorld::ColliderPose(const ColliderSlot& slot) const {
  const Transform& t = slot.collider->transform();
  return ToBt(t.position(), t.rotation()) * slot.shape.offset;
}

// Undoes AttachCollider for both ways a collider can be present: as a child in a body's compound
// or as a collision object of its own. The slot and its built shape stay for a later attach. It
// also runs for colliders already destroyed, so it must not use slot.collider.
void PhysicsWorld::DetachCollider(int index) {
  ColliderSlot& slot = *colliders_[index];
  if (slot.body >= 0 && bodies_[slot.body]) {
    BodySlot& b = *bodies_[slot.body];
    b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), index), b.colliders.end());
    // The compound still lists this child until RebuildBody replaces it.
    b.dirty = true;
  }
  slot.body = -1;
  if (slot.object) {
    // Bullet holds a raw pointer to the object, so it is announced and taken out of the world
    // before it is freed.
    StaticGeometryChanged(*slot.object);
    dynamics_->removeCollisionObject(slot.object.get());
    slot.object.reset();
  }
  slot.movesWithBody = false;
  slot.ownerBody = -1;
}

// Picks a home for a collider. A solid one whose shape may move joins its simulated body's
// compound; any other becomes a collision object of its own, kinematic when it follows a body
// (triggers, triangle meshes) and static when there is none. The slot must be detached beforehand,
// because an earlier membership is not looked for here.
void PhysicsWorld::AttachCollider(int index) {
  ColliderSlot& slot = *colliders_[index];
  Collider& collider = *slot.collider;
  slot.reattach = false;
  // A shape already built is kept when only the owner changed.
  if (slot.shapeDirty || !slot.shape.shape) {
    slot.shape = collider.BuildShape();
    slot.shapeDirty = false;
  }
  // Without a shape the collider stays out of the world. Both flags are already cleared, so it is
  // not tried again until one of them is set.
  if (!slot.shape.shape) return;
  slot.shape.shape->setUserIndex(index);

  RigidBody* rb = collider.attachedRigidbody();
  // A body component that has no slot in the table counts as no body, so its collider goes in as a
  // static object.
  const bool bodySimulated = rb && rb->slot_ >= 0 && bodies_[rb->slot_];
  if (bodySimulated && !collider.isTrigger() && !slot.shape.staticOnly) {
    slot.body = rb->slot_;
    bodies_[rb->slot_]->colliders.push_back(index);
    bodies_[rb->slot_]->dirty = true;
    return;
  }
  if (bodySimulated && slot.shape.staticOnly && !collider.isTrigger())
    Log::Warning(
        "{}: a triangle mesh cannot be part of a moving body; it follows the body without being pushed",
        collider.Describe());

  slot.movesWithBody = bodySimulated;
  // Since slot.body stays -1 for a separate object, this is what RebuildStructure compares to
  // notice that the followed body has changed.
  slot.ownerBody = bodySimulated ? rb->slot_ : -1;
  slot.object = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *slot.object;
  object.setCollisionShape(slot.shape.shape.get());
  object.setUserIndex(kColliderObject);
  object.setUserIndex2(index);
  object.setUserPointer(this);
  int flags =
      (slot.movesWithBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT) |
      btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  // Bullet still finds the overlaps but pushes nothing apart.
  if (collider.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  if (slot.movesWithBody)
    object.setActivationState(DISABLE_DEACTIVATION);
  else
    object.setActivationState(ISLAND_SLEEPING);
  if (const auto& material = collider.activeMaterial()) {
    object.setFriction(CombinedCoefficient(material->dynamicFriction));
    object.setRestitution(CombinedCoefficient(material->bounciness));
  } else {
    // The same friction a default PhysicMaterial has; restitution keeps Bullet's default of 0.
    object.setFriction(CombinedCoefficient(0.6f));
  }
  object.setWorldTransform(ColliderPose(slot));
  object.setInterpolationWorldTransform(object.getWorldTransform());
  const int layer = collider.gameObject().layer();
  slot.group = LayerGroup(layer);
  slot.mask = static_cast<int>(world_.layers().CollisionMask(layer));
  // Recorded so that SyncAll does not push the pose set above a second time.
  slot.poseVersion = collider.transform().poseVersion();
  dynamics_->addCollisionObject(&object, slot.group, slot.mask);
  StaticGeometryChanged(object);
}

// May be called for a body that is not built or not in the world, as RebuildBody does with a new
// one.
void PhysicsWorld::RemoveBodyFromWorld(BodySlot& body) {
  if (body.rigid && body.inWorld) dynamics_->removeRigidBody(body.rigid.get());
  body.inWorld = false;
}

// Needs a built rigid body that is not in the world. The filters are read afresh from the layer
// and kept in the slot for RefreshFilters to compare.
void PhysicsWorld::AddBodyToWorld(BodySlot& body) {
  const int layer = body.body->gameObject().layer();
  body.group = LayerGroup(layer);
  body.mask = static_cast<int>(world_.layers().CollisionMask(layer));
  dynamics_->addRigidBody(body.rigid.get(), body.group, body.mask);
  body.inWorld = true;
}

// Takes two passes, since the centre of mass may depend on all the children. The first finds each
// child's pose in the body and the box around them all; the second adds the children shifted so
// that the centre becomes the compound's origin. Boxes spanning x = 0..2 and 2..6 give a centre of
// 3, so a child at x = 1 is stored at -2. The compound only borrows the shapes, which the collider
// slots hold.
std::unique_ptr<btCompoundShape> PhysicsWorld::BuildCompound(BodySlot& b) {
  const RigidBody& rb = *b.body;
  const btTransform pose = ToBt(rb.transform().position(), rb.transform().rotation());
  const btTransform toLocal = pose.inverse();
  auto compound = std::make_unique<btCompoundShape>();
  btVector3 lo(0, 0, 0), hi(0, 0, 0);
  for (std::size_t i = 0; i < b.colliders.size(); ++i) {
    ColliderSlot& c = *colliders_[b.colliders[i]];
    c.localInBody = toLocal * ColliderPose(c);
    btVector3 childLo, childHi;
    c.shape.shape->getAabb(c.localInBody, childLo, childHi);
    // The first box replaces the zero start; merging with it would stretch the bounds to the
    // body's origin and shift the centre.
    if (i == 0) {
      lo = childLo;
      hi = childHi;
    } else {
      lo.setMin(childLo);
      hi.setMax(childHi);
    }
  }
  // A centre set on the component wins over the box's middle. With no colliders and none set, it
  // stays at the origin.
  b.centerOfMass = rb.centerOfMassSet_ ? ToBt(rb.centerOfMass_) : (lo + hi) * 0.5f;
  for (int c : b.colliders) {
    ColliderSlot& slot = *colliders_[c];
    btTransform child = slot.localInBody;
    child.setOrigin(child.getOrigin() - b.centerOfMass);
    compound->addChildShape(child, slot.shape.shape.get());
  }
  return compound;
}

// Brings a body in line with its component: out of the world, new compound, mass, flags, surface
// and pose, then in again. An existing btRigidBody is reused, so it keeps its simulated
// velocities; only a new one takes those stored on the component.
void PhysicsWorld::RebuildBody(int index) {
  BodySlot& b = *bodies_[index];
  RigidBody& rb = *b.body;
  RemoveBodyFromWorld(b);

  // The compound's children sit about the centre of mass, which it also settles.
  auto compound = BuildCompound(b);
  b.kinematic = rb.isKinematic_;
  // Bullet takes mass 0 as immovable, which suits a kinematic body. A dynamic one gets at least
  // 1e-6, so a mass of zero or less does not freeze it.
  const float mass = b.kinematic ? 0.0f : std::max(rb.mass, 1e-6f);
  btVector3 inertia(0, 0, 0);
  if (!b.kinematic) {
    // An empty compound has no extent to work from, so it takes a solid sphere's 2/5 m r²: 10 kg
    // gives 0.4 * 10 * 0.25 = 1 on each axis.
    if (compound->getNumChildShapes() > 0)
      compound->calculateLocalInertia(mass, inertia);
    else
      inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.25f);  // a 0.5 m ball
  }

  const bool fresh = !b.rigid;
  if (fresh) {
    // There is no motion state, so poses are carried by hand in SyncAll, PushPoses and PullPoses.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
    info.m_linearDamping = 0;  // drag is applied by the engine's own rule
    info.m_angularDamping = 0;
    // Parked vehicles must sleep, slow rollers must not: Bullet's defaults (0.8 m/s) are too coarse.
    info.m_linearSleepingThreshold = 0.05f;
    info.m_angularSleepingThreshold = 0.05f;
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserIndex(kBodyObject);
    b.rigid->setUserIndex2(index);
    b.rigid->setUserPointer(this);
  } else {
    b.rigid->setCollisionShape(compound.get());
    b.rigid->setMassProps(mass, inertia);
  }
  // The old compound is freed only here, once the rigid body points to the new one.
  b.compound = std::move(compound);
  b.appliedMass = rb.mass;

  // Bullet marks a body of mass 0 as static, so that flag is cleared along with the kinematic one
  // before the right one is set.
  int flags = b.rigid->getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.rigid->setCollisionFlags(flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  // Bullet's setActivationState does not leave DISABLE_DEACTIVATION, so a body that turns from
  // kinematic to dynamic needs the forced call, or it could never sleep.
  if (b.kinematic)
    b.rigid->setActivationState(DISABLE_DEACTIVATION);
  else if (b.rigid->getActivationState() == DISABLE_DEACTIVATION)
    b.rigid->forceActivationState(ACTIVE_TAG);

  // A rigid body holds one friction and one restitution, so the first collider's material stands
  // for the whole body.
  const ColliderSlot* first = b.colliders.empty() ? nullptr : colliders_[b.colliders.front()].get();
  const auto material = first ? first->collider->activeMaterial() : nullptr;
  b.rigid->setFriction(CombinedCoefficient(material ? material->dynamicFriction : 0.6f));
  b.rigid->setRestitution(CombinedCoefficient(material ? material->bounciness : 0.0f));

  const btTransform frame = BodyFrame(b);
  b.rigid->setWorldTransform(frame);
  b.rigid->setInterpolationWorldTransform(frame);
  if (fresh) {
    b.rigid->setLinearVelocity(ToBt(rb.velocity_));
    b.rigid->setAngularVelocity(ToBt(rb.angularVelocity_));
  }
  // The world-space inertia depends on the rotation, so it is refreshed after both mass and pose
  // are set.
  b.rigid->updateInertiaTensor();
  AddBodyToWorld(b);
  b.rigid->activate(true);
  b.poseVersion = rb.transform().poseVersion();
  b.dirty = false;
}

// Works in a fixed order: find colliders that are gone or changed owner, drop bodies that are
// gone, re-home flagged colliders, then rebuild bodies. Bodies come last because detaching and
// attaching colliders marks them dirty.
void PhysicsWorld::RebuildStructure() {
  // Re-parenting can move a collider onto another body: check moved colliders' owners, when the
  // hierarchy has changed since the last check (a reparented collider has moved as well).
  const bool hierarchyChanged = world_.hierarchyVersion() != checkedHierarchy_;
  checkedHierarchy_ = world_.hierarchyVersion();
  // Without a hierarchy change, a structure change or anything destroyed (a collider gone without
  // leaving, whose slot the walk below frees) since the last walk, the walk would find nothing.
  const std::uint64_t removals = world_.registry()->removals();
  if (!hierarchyChanged && !structureDirty_ && removals == checkedRemovals_) return;
  checkedRemovals_ = removals;
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    ColliderSlot* slot = colliders_[i].get();
    if (!slot) continue;
    Collider* collider = slot->collider.get();
    if (!collider) {
      DetachCollider(static_cast<int>(i));
      colliders_[i].reset();
      freeColliderSlots_.push_back(static_cast<int>(i));
      continue;
    }
    if (slot->reattach || slot->shapeDirty) {
      // A slot may have been flagged on its own, and the second half runs only when this is set.
      structureDirty_ = true;
      continue;
    }
    if (!hierarchyChanged || slot->poseVersion == collider->transform().poseVersion()) continue;
    RigidBody* rb = collider->attachedRigidbody();
    const int wanted = rb && rb->slot_ >= 0 ? rb->slot_ : -1;
    // The body it belongs to now, either as part of the compound or as a follower. Both sides use
    // -1 for none, so a static collider that stays static is left alone.
    const int current = slot->body >= 0 ? slot->body : (slot->movesWithBody ? slot->ownerBody : -1);
    if (wanted != current) {
      slot->reattach = true;
      structureDirty_ = true;
    }
  }
  if (!structureDirty_) return;
  structureDirty_ = false;
  WheelSetChanged();

  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    BodySlot* b = bodies_[i].get();
    if (b && !b->body) {
      Log::Warning("a rigid body went away without being disabled; dropping it");
      RemoveBodyFromWorld(*b);
      // Flagged before the body's slot is emptied, so the next loop finds these colliders a new
      // home.
      for (int c : b->colliders)
        if (colliders_[c]) {
          colliders_[c]->body = -1;
          colliders_[c]->reattach = true;
        }
      bodies_[i].reset();
      freeBodySlots_.push_back(static_cast<int>(i));
    }
  }
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    ColliderSlot* slot = colliders_[i].get();
    if (!slot || !slot->collider) continue;
    if (!slot->shapeDirty && !slot->reattach) continue;
    DetachCollider(static_cast<int>(i));
    AttachCollider(static_cast<int>(i));
  }
  // However many of its colliders changed, a body is rebuilt once here. One without a rigid body
  // is new.
  for (std::size_t i = 0; i < bodies_.size(); ++i)
    if (bodies_[i] && (bodies_[i]->dirty || !bodies_[i]->rigid)) RebuildBody(static_cast<int>(i));
}

void PhysicsWorld::RefreshFilters() {
  const Layers& layers = world_.layers();
  // Bodies and colliders take their filters from their layer as they join, so theirs can only
  // be stale after an object changed layer or the layer table changed.
  if (filtered_ && world_.layerChanges() == filteredLayerChanges_ && layers.version() == filteredLayerTable_) return;
  filtered_ = true;
  filteredLayerChanges_ = world_.layerChanges();
  filteredLayerTable_ = layers.version();
  for (auto& b : bodies_) {
    if (!b || !b->rigid || !b->body) continue;
    const int layer = b->body->gameObject().layer();
    if (b->group != LayerGroup(layer) || b->mask != static_cast<int>(layers.CollisionMask(layer))) {
      // Bullet fixes group and mask when an object is added, so changing them means leaving and
      // joining again.
      RemoveBodyFromWorld(*b);
      AddBodyToWorld(*b);
      // A parked body that no longer rests on what is under it must fall.
      b->rigid->activate(true);
    }
  }
  for (auto& c : colliders_) {
    if (!c || !c->object || !c->collider) continue;
    const int layer = c->collider->gameObject().layer();
    const int group = LayerGroup(layer);
    const int mask = static_cast<int>(layers.CollisionMask(layer));
    if (c->group != group || c->mask != mask) {
      dynamics_->removeCollisionObject(c->object.get());
      c->group = group;
      c->mask = mask;
      dynamics_->addCollisionObject(c->object.get(), group, mask);
      StaticGeometryChanged(*c->object);
    }
  }
}

void PhysicsWorld::Sync() {
  // Every pose, layer and structure change is counted, so a query in a frame where nothing
  // moved since the last one skips the walk over every body and collider.
  const std::uint64_t sceneChanges = world_.sceneChanges();
  const std::uint64_t layers = world_.layers().version();
  if (synced_ && !structureDirty_ && sceneChanges == syncedSceneChanges_ && layers == syncedLayers_) return;
  SyncAll();
  synced_ = true;
  // The counts were read before SyncAll ran, so a change made during it still differs at the next
  // call.
  syncedSceneChanges_ = sceneChanges;
  syncedLayers_ = layers;
}

// Structure comes first so that the pose loops below work on built bodies and current slots.
void PhysicsWorld::SyncAll() {
  RebuildStructure();
  RefreshFilters();
  // Poses that game code set since the last step.
  for (auto& b : bodies_) {
    if (!b || !b->rigid || !b->body) continue;
    Transform& t = b->body->transform();
    if (t.poseVersion() != b->poseVersion) {
      const btTransform frame = BodyFrame(*b);
      b->rigid->setWorldTransform(frame);
      // Setting both poses makes this a teleport: Bullet derives a kinematic body's velocity from
      // the difference between them.
      b->rigid->setInterpolationWorldTransform(frame);
      b->rigid->activate(true);
      // Refits the broadphase box at once, so that queries made before the next step find the body
      // at its new place.
      dynamics_->updateSingleAabb(b->rigid.get());
      b->poseVersion = t.poseVersion();
    }
    // Child colliders moved within the body.
    if (!b->compound) continue;
    const btTransform toLocal = ToBt(t.position(), t.rotation()).inverse();
    for (std::size_t i = 0; i < b->colliders.size(); ++i) {
      ColliderSlot& c = *colliders_[b->colliders[i]];
      const std::uint64_t version = c.collider->transform().poseVersion();
      if (version == c.poseVersion) continue;
      c.poseVersion = version;
      // A collider on the body's own object moves exactly with it, so its place in the body is
      // unchanged.
      if (&c.collider->gameObject() == &b->body->gameObject()) continue;
      const btTransform local = toLocal * ColliderPose(c);
      // A new version may only mean that the whole body moved; the child is updated when its place
      // within the body differs by more than rounding.
      if (Near(local, c.localInBody)) continue;
      c.localInBody = local;
      btTransform child = local;
      child.setOrigin(child.getOrigin() - b->centerOfMass);
      // The index i fits because BuildCompound added the children in list order. The centre of
      // mass stays where the last rebuild put it.
      b->compound->updateChildTransform(static_cast<int>(i), child, true);
      dynamics_->updateSingleAabb(b->rigid.get());
    }
  }
  for (auto& c : colliders_) {
    if (!c || !c->object || !c->collider) continue;
    const std::uint64_t version = c->collider->transform().poseVersion();
    if (version == c->poseVersion) continue;
    c->poseVersion = version;
    c->object->setWorldTransform(ColliderPose(*c));
    dynamics_->updateSingleAabb(c->object.get());
    StaticGeometryChanged(*c->object);
  }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::PushPoses(float step) {
  // Readies each body for a step of the given length: changed mass, gravity, constraints, drag and
  // spin limit, and last the requested moves.
  for (auto& b : bodies_) {
    if (!b || !b->rigid || !b->body) continue;
    RigidBody& rb = *b->body;
    btRigidBody& rigid = *b->rigid;
    // Compared with the raw mass, not the clamped one, so a mass of 0 is applied once and not at
    // every step.
    if (rb.mass != b->appliedMass && !b->kinematic) {
      btVector3 inertia(1, 1, 1);
      const float mass = std::max(rb.mass, 1e-6f);
      if (b->compound->getNumChildShapes() > 0)
        b->compound->calculateLocalInertia(mass, inertia);
      else
        inertia *= 0.4f * mass * 0.25f;
      rigid.setMassProps(mass, inertia);
      rigid.updateInertiaTensor();
      b->appliedMass = rb.mass;
    }
    if (!b->kinematic) {
      if (rb.useGravity) {
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(ToBt(gravity_));
      } else {
        // The flag keeps Bullet from giving the body the world's gravity again, and the zero below
        // clears what it already had.
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(btVector3(0, 0, 0));
      }
      using C = RigidbodyConstraints;
      const C k = rb.constraints;
      // A factor of 0 blocks forces and impulses along that axis but leaves existing velocity,
      // which is why the velocities are multiplied by it below.
      rigid.setLinearFactor(btVector3(HasConstraint(k, C::FreezePositionX) ? 0.0f : 1.0f,
                                      HasConstraint(k, C::FreezePositionY) ? 0.0f : 1.0f,
                                      HasConstraint(k, C::FreezePositionZ) ? 0.0f : 1.0f));
      rigid.setAngularFactor(btVector3(HasConstraint(k, C::FreezeRotationX) ? 0.0f : 1.0f,
                                       HasConstraint(k, C::FreezeRotationY) ? 0.0f : 1.0f,
                                       HasConstraint(k, C::FreezeRotationZ) ? 0.0f : 1.0f));
      // Velocities set directly (or before the body existed) obey the constraints too.
      rigid.setLinearVelocity(rigid.getLinearVelocity() * rigid.getLinearFactor());
      rigid.setAngularVelocity(rigid.getAngularVelocity() * rigid.getAngularFactor());
      if (rigid.isActive()) {
        // Drag 0.5 with a step of 0.02 keeps 0.99 of the speed. The floor at 0 makes a very large
        // drag stop the body instead of reversing it.
        const float linearKeep = std::max(0.0f, 1.0f - rb.drag * step);
        const float angularKeep = std::max(0.0f, 1.0f - rb.angularDrag * step);
        rigid.setLinearVelocity(rigid.getLinearVelocity() * linearKeep);
        btVector3 spin = rigid.getAngularVelocity() * angularKeep;
        const float limit = std::max(0.0f, rb.maxAngularVelocity);
        // Shortens the spin and keeps its axis: a limit of 7 halves a spin of 14. The strict
        // comparison also avoids dividing by zero when both are 0.
        if (spin.length2() > limit * limit) spin *= limit / spin.length();
        rigid.setAngularVelocity(spin);
      }
    }
    if (rb.hasMoveTarget_ || rb.hasRotationTarget_) {
      const Transform& t = rb.transform();
      // A target given for only position or only rotation keeps the other from the scene.
      const Vector3 position = rb.hasMoveTarget_ ? rb.movePosition_ : t.position();
      const Quaternion rotation = rb.hasRotationTarget_ ? rb.moveRotation_ : t.rotation();
      const btTransform target =
          ToBt(position, rotation) * btTransform(btQuaternion::getIdentity(), b->centerOfMass);
      rigid.setWorldTransform(target);
      // A kinematic body keeps its old interpolation pose, so Bullet reads the move as velocity
      // and can push what it meets.
      if (!b->kinematic) rigid.setInterpolationWorldTransform(target);
      rigid.activate(true);
      // A target serves one step and must be given again for the next.
      rb.hasMoveTarget_ = rb.hasRotationTarget_ = false;
      // Set for dynamic bodies too; it makes PullPoses read the pose back even if the body has
      // fallen asleep.
      b->movedKinematic = true;
    }
    // Taken last, so for a dynamic body it holds the velocity after constraints and drag.
    b->preStepVelocity = rigid.getLinearVelocity();
  }
}

// Copies poses back to the scene after a step. Sleeping bodies and kinematic ones without a move
// are skipped, which leaves their transforms and pose versions untouched.
void PhysicsWorld::PullPoses() {
  for (auto& b : bodies_) {
    if (!b || !b->rigid || !b->body) continue;
    btRigidBody& rigid = *b->rigid;
    if (b->kinematic && !b->movedKinematic) continue;
    if (!b->kinematic && !rigid.isActive() && !b->movedKinematic) continue;
    b->movedKinematic = false;
    if (!b->kinematic) {
      // Capped again because contacts during the step can add spin beyond the limit applied in
      // PushPoses.
      const float limit = std::max(0.0f, b->body->maxAngularVelocity);
      btVector3 spin = rigid.getAngularVelocity();
      if (spin.length2() > limit * limit) rigid.setAngularVelocity(spin * (limit / spin.length()));
    }
    // The reverse of BodyFrame: steps back from the centre of mass to the object's origin.
    const btTransform pose =
        rigid.getWorldTransform() * btTransform(btQuaternion::getIdentity(), -b->centerOfMass);
    Transform& t = b->body->transform();
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    // Without this, the next SyncAll would take the pulled pose for one set by game code and wake
    // the body for it.
    b->poseVersion = t.poseVersion();
  }
}

}  // namespace engine
