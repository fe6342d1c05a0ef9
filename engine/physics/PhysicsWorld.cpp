// The physics world's life, the registration of its components, the fixed step, and the
// lookups from Bullet objects back to components. The body table is in PhysicsBodyTable.cpp,
// contact delivery in PhysicsContacts.cpp, ray casts in PhysicsQueries.cpp.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsAssets.h"
#include "engine/physics/PhysicsWorldSlots.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

namespace {

// Bullet asks each new contact point for its surface: the two colliders' materials combined by
// the stronger of their combine modes. Every object of a physics world points back at it.
bool CombineSurfaces(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                     const btCollisionObjectWrapper* b, int, int indexB) {
  const auto* objectA = a->getCollisionObject();
  const auto* objectB = b->getCollisionObject();
  const auto* physics = static_cast<const PhysicsWorld*>(objectA->getUserPointer());
  // The user pointer names the owning world. When it is null or the two objects disagree, the
  // point keeps the friction and restitution Bullet has already worked out.
  if (physics && physics == objectB->getUserPointer())
    physics->CombineSurfaces(point, objectA, indexA, objectB, indexB);
  return true;
}

}  // namespace

// Compares a's index, then a's generation, then b the same way: with a at index 3, generation 1
// sorts before generation 2 whatever b is. Counting the generation keeps two objects that used the
// same index apart.
bool PhysicsWorld::PairKey::operator<(const PairKey& o) const {
  auto tie = [](const PairKey& k) { return std::tie(k.a.index, k.a.generation, k.b.index, k.b.generation); };
  return tie(*this) < tie(o);
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
  // Bullet has a single callback for the whole process. Each world sets the same function, which
  // finds its world through the objects, so several worlds can live side by side.
  gContactAddedCallback = &engine::CombineSurfaces;
  // Scenes name physic materials and terrain data as assets.
  RegisterPhysicsAssetLoaders(world.System<AssetDatabase>());
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<Dispatcher>(configuration_.get(), *this);
  contacts_ = std::make_unique<ContactBook>();
  contacts_->Reserve();
  rayBatch_ = std::make_unique<RayBatchScratch>();
  rayBatch_->leaves.reserve(256);
  rayBatch_->stack.reserve(256);
  rayBatch_->admitted.reserve(256);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  // Bullet keeps plain pointers to these four parts, so they are made first. The header declares
  // dynamics_ after them, which means it is also destroyed before them.
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        configuration_.get());
  dynamics_->setGravity(ToBt(gravity_));
  // Scenery boxes are refreshed only when scenery moves, not every step.
  dynamics_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  // The dynamics world holds plain pointers to its objects, and its destructor walks those still
  // listed. They are taken out here before the clear calls below free them.
  for (auto& body : bodies_)
    if (body && body->rigid && body->inWorld) dynamics_->removeRigidBody(body->rigid.get());
  for (auto& slot : colliders_)
    if (slot && slot->object) dynamics_->removeCollisionObject(slot->object.get());
  bodies_.clear();
  colliders_.clear();
}

void PhysicsWorld::set_gravity(const Vector3& value) {
  gravity_ = value;
  dynamics_->setGravity(ToBt(value));
}

// ---------------------------------------------------------------- registration

int PhysicsWorld::NewColliderSlot() {
  // Freed slots are reused last in, first out: after 2 and then 5 are freed, 5 is handed out next.
  // Entries are emptied but not erased, because components and Bullet objects store the index and
  // a shift would make them point at a neighbour.
  if (!freeColliderSlots_.empty()) {
    int slot = freeColliderSlots_.back();
    freeColliderSlots_.pop_back();
    colliders_[slot] = std::make_unique<ColliderSlot>();
    return slot;
  }
  colliders_.push_back(std::make_unique<ColliderSlot>());
  return static_cast<int>(colliders_.size()) - 1;
}

int PhysicsWorld::NewBodySlot() {
  if (!freeBodySlots_.empty()) {
    int slot = freeBodySlots_.back();
    freeBodySlots_.pop_back();
    bodies_[slot] = std::make_unique<BodySlot>();
    return slot;
  }
  bodies_.push_back(std::make_unique<BodySlot>());
  return static_cast<int>(bodies_.size()) - 1;
}

void PhysicsWorld::Register(Collider& collider) {
  // A slot of 0 or more means already registered. Returning here also keeps the WatchPose(true)
  // call paired with the single WatchPose(false) in Unregister.
  if (collider.slot_ >= 0) return;
  collider.slot_ = NewColliderSlot();
  collider.transform().WatchPose(true);
  colliders_[collider.slot_]->collider = Ref<Collider>(collider);
  structureDirty_ = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
  const int slot = collider.slot_;
  if (slot < 0 || slot >= static_cast<int>(colliders_.size()) || !colliders_[slot]) return;
  // Detaching works through the slot, so it has to happen before the slot is emptied and its index
  // offered for reuse.
  DetachCollider(slot);
  colliders_[slot].reset();
  freeColliderSlots_.push_back(slot);
  collider.slot_ = -1;
  collider.transform().WatchPose(false);
  structureDirty_ = true;
}

void PhysicsWorld::ShapeChanged(Collider& collider) {
  if (collider.slot_ < 0) return;
  // Only flags are set, so several changes in a row are picked up together by the next rebuild.
  colliders_[collider.slot_]->shapeDirty = true;
  colliders_[collider.slot_]->reattach = true;
  structureDirty_ = true;
}

void PhysicsWorld::ReattachBelow(SceneObject& object) {
  // Called when a body comes or goes: the registered colliders on the object and its children may
  // now belong to another body, or to none, and have to be attached again.
  for (Collider* c : object.GetComponentsInChildren<Collider>(true))
    if (c->slot_ >= 0 && colliders_[c->slot_]) colliders_[c->slot_]->reattach = true;
  structureDirty_ = true;
}

void PhysicsWorld::Register(RigidBody& body) {
  if (body.slot_ >= 0) return;
  body.slot_ = NewBodySlot();
  body.transform().WatchPose(true);
  bodies_[body.slot_]->body = Ref<RigidBody>(body);
  // Colliders that were scenery until now join the body.
  ReattachBelow(body.gameObject());
}

void PhysicsWorld::Unregister(RigidBody& body) {
  const int slot = body.slot_;
  if (slot < 0 || slot >= static_cast<int>(bodies_.size()) || !bodies_[slot]) return;
  BodySlot& b = *bodies_[slot];
  // The Bullet body is about to be destroyed, so its velocities are copied into the component,
  // where they would otherwise be lost.
  if (b.rigid) {
    body.velocity_ = FromBt(b.rigid->getLinearVelocity());
    body.angularVelocity_ = FromBt(b.rigid->getAngularVelocity());
  }
  // Cut the links before the slot is freed. A collider still holding this index could end up tied
  // to whichever body NewBodySlot next puts there.
  for (int c : b.colliders) {
    if (colliders_[c]) {
      colliders_[c]->body = -1;
      colliders_[c]->reattach = true;
    }
  }
  RemoveBodyFromWorld(b);
  bodies_[slot].reset();
  freeBodySlots_.push_back(slot);
  body.slot_ = -1;
  body.transform().WatchPose(false);
  // Also reaches colliders on the object and its children that were not in the body's own list,
  // such as those with a Bullet object of their own.
  ReattachBelow(body.gameObject());
}

void PhysicsWorld::BodyChanged(RigidBody& body) {
  if (body.slot_ < 0) return;
  bodies_[body.slot_]->dirty = true;
  structureDirty_ = true;
}

void PhysicsWorld::Register(WheelCollider& wheel) {
  for (const auto& w : wheels_)
    if (w.get() == &wheel) return;
  wheels_.push_back(Ref<WheelCollider>(wheel));
  WheelSetChanged();
}

void PhysicsWorld::Unregister(WheelCollider& wheel) {
  // References that have become empty are dropped along with the wheel itself. The version goes up
  // even if nothing matched, which costs the wheels no more than gathering their lists again.
  wheels_.erase(std::remove_if(wheels_.begin(), wheels_.end(),
                               [&](const Ref<WheelCollider>& w) { return !w || w.get() == &wheel; }),
                wheels_.end());
  WheelSetChanged();
}

void PhysicsWorld::FixedStep(float step) {
  // Set before anything runs, so wheels and contact hooks read the length and number of the
  // current step.
  stepLength_ = step;
  ++stepCount_;
  Sync();
  PushPoses(step);
  // Wheels cast their rays against the poses just pushed.
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    WheelCollider* wheel = wheels_[i].get();
    if (wheel && wheel->isActiveAndEnabled())
      world_.Guard(wheel, "wheel simulation", [&] { wheel->SimulateStep(step); });
  }
  // With zero substeps allowed, Bullet takes one step of exactly the length given, with no time
  // carried over or interpolated: 0.02 in advances the simulation by 0.02.
  dynamics_->stepSimulation(step, 0, step);
  PullPoses();
  // Objects that follow bodies (triggers on a car) are placed before the hooks look at them.
  Sync();
  DeliverContacts();
}

// ---------------------------------------------------------------- lookups

int PhysicsWorld::ColliderSlotOf(const btCollisionObject* object, int childIndex) const {
  if (!object) return -1;
  const int slot = object->getUserIndex2();
  // The first user index tells the kind of object and the second its slot. Since slots are reused,
  // the slot must still hold this very object, or the answer is -1.
  if (object->getUserIndex() == kColliderObject) {
    if (slot >= 0 && slot < static_cast<int>(colliders_.size()) && colliders_[slot] &&
        colliders_[slot]->object.get() == object)
      return slot;
    return -1;
  }
  if (object->getUserIndex() == kBodyObject) {
    if (slot < 0 || slot >= static_cast<int>(bodies_.size()) || !bodies_[slot] ||
        bodies_[slot]->rigid.get() != object)
      return -1;
    const BodySlot& b = *bodies_[slot];
    if (b.colliders.empty()) return -1;
    // Child indices follow the order of b.colliders. For a body with colliders {4, 9}, child 1
    // gives 9, while an index out of range, such as -1 for no child, falls back to 4.
    if (childIndex < 0 || childIndex >= static_cast<int>(b.colliders.size())) return b.colliders.front();
    return b.colliders[childIndex];
  }
  return -1;
}

int PhysicsWorld::BodySlotOf(const btCollisionObject* object) const {
  if (!object) return -1;
  const int slot = object->getUserIndex2();
  if (object->getUserIndex() == kBodyObject) {
    if (slot >= 0 && slot < static_cast<int>(bodies_.size()) && bodies_[slot] &&
        bodies_[slot]->rigid.get() == object)
      return slot;
    return -1;
  }
  // A collider with its own Bullet object counts as part of the body it moves with; scenery gives
  // -1.
  const int c = ColliderSlotOf(object, -1);
  if (c < 0 || !colliders_[c]->movesWithBody) return -1;
  const int owner = colliders_[c]->ownerBody;
  return owner >= 0 && owner < static_cast<int>(bodies_.size()) && bodies_[owner] ? owner : -1;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
  const int slot = ColliderSlotOf(object, childIndex);
  return slot >= 0 ? colliders_[slot]->collider.get() : nullptr;
}

RigidBody* PhysicsWorld::RigidBodyOf(const btCollisionObject* object) const {
  const int slot = BodySlotOf(object);
  return slot >= 0 ? bodies_[slot]->body.get() : nullptr;
}

bool PhysicsWorld::ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const {
  const int bodyA = BodySlotOf(a);
  const int bodyB = BodySlotOf(b);
  if (bodyA >= 0 && bodyA == bodyB) return false;  // a body's own triggers
  // One side that can be pushed is enough for a contact.
  if (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject()) return true;
  // Neither side is pushed: only a trigger that moves with a body (or is met by one) reports.
  const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
  // A trigger on a kinematic body reports a wall, but a scenery trigger touching a wall does not,
  // nor do two solid kinematic bodies.
  return trigger && (bodyA >= 0 || bodyB >= 0);
}

btRigidBody* PhysicsWorld::BodyOf(const RigidBody& body) {
  if (body.slot_ < 0) return nullptr;
  // Pending changes are applied first, and the slot is looked up again afterwards. The slot owns
  // the returned body, so the pointer must not outlive the component's registration.
  if (structureDirty_ || !bodies_[body.slot_]->rigid) RebuildStructure();
  if (body.slot_ < 0 || !bodies_[body.slot_]) return nullptr;
  return bodies_[body.slot_]->rigid.get();
}

Bounds PhysicsWorld::BoundsOf(const Collider& collider) {
  // A collider that is not registered yields a box of zero size at its transform's position. The
  // test is repeated after Sync, which may change the tables.
  if (collider.slot_ < 0) return {collider.transform().position(), Vector3::zero()};
  Sync();
  if (collider.slot_ < 0) return {collider.transform().position(), Vector3::zero()};
  const ColliderSlot& slot = *colliders_[collider.slot_];
  btVector3 lo(0, 0, 0), hi(0, 0, 0);
  if (slot.object) {
    slot.object->getCollisionShape()->getAabb(slot.object->getWorldTransform(), lo, hi);
  } else if (slot.body >= 0 && slot.shape.shape) {
    const BodySlot& b = *bodies_[slot.body];
    btTransform child = slot.localInBody;
    // Bullet places a body by its centre of mass, while localInBody is measured from the body's
    // frame. A child at height 1.0 with the centre at 0.25 therefore sits 0.75 above Bullet's
    // origin.
    child.setOrigin(child.getOrigin() - b.centerOfMass);
    slot.shape.shape->getAabb(b.rigid->getWorldTransform() * child, lo, hi);
  } else {
    return {collider.transform().position(), Vector3::zero()};
  }
  return Bounds::MinMax(FromBt(lo), FromBt(hi));
}

void PhysicsWorld::CombineSurfaces(btManifoldPoint& point, const btCollisionObject* a, int childA,
                                   const btCollisionObject* b, int childB) const {
  const Collider* ca = ColliderOf(a, childA);
  const Collider* cb = ColliderOf(b, childB);
  if (!ca || !cb) return;
  static const PhysicMaterial kDefault("Default");
  const PhysicMaterial& ma = ca->activeMaterial() ? *ca->activeMaterial() : kDefault;
  const PhysicMaterial& mb = cb->activeMaterial() ? *cb->activeMaterial() : kDefault;
  // Average < Minimum < Multiply < Maximum: the later mode of the two wins.
  const auto friction = std::max(ma.frictionCombine, mb.frictionCombine);
  // Bounce picks its mode separately, so one contact can multiply its friction and average its
  // bounce.
  const auto bounce = std::max(ma.bounceCombine, mb.bounceCombine);
  // Friction has no upper limit, but restitution stops at 1 so that a bounce does not add speed: a
  // combined 1.4 stays 1.4 as friction and becomes 1.0 as restitution.
  point.m_combinedFriction =
      std::max(0.0f, PhysicMaterial::Combine(friction, ma.dynamicFriction, mb.dynamicFriction));
  point.m_combinedRestitution =
      std::clamp(PhysicMaterial::Combine(bounce, ma.bounciness, mb.bounciness), 0.0f, 1.0f);
}

}  // namespace engine
