// Turning Bullet's contact manifolds into trigger and collision hooks.
#include <btBulletDynamicsCommon.h>

#include <map>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldSlots.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

constexpr float kTouchDistance = 0.001f;

enum TriggerKind { kEnter, kStay, kExit };

bool IdLess(ObjectId a, ObjectId b) {
  return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}

struct ContactSample {
  btVector3 pointOnA, pointOnB, normalOnB;  // as seen from the pair's first collider
  float distance;
  float impulse;
};

struct PairContacts {
  Ref<Collider> a, b;
  bool touching = false;  // a point at or inside the surface
  std::vector<ContactSample> samples;
};

bool Live(const Ref<Collider>& ref) {
  Collider* c = ref.get();
  return c && c->isActiveAndEnabled();
}

// Snapshot of the behaviours that should hear about a contact of `collider`: those on its own
// object, then those on its rigid body's object when that is a different one.
std::vector<Ref<Behaviour>> Listeners(Collider& collider) {
  std::vector<Ref<Behaviour>> listeners;
  auto add = [&](SceneObject& object) {
    for (const auto& component : object.components())
      if (auto* b = dynamic_cast<Behaviour*>(component.get())) listeners.emplace_back(b);
  };
  add(collider.gameObject());
  if (RigidBody* rb = collider.attachedRigidbody(); rb && &rb->gameObject() != &collider.gameObject())
    add(rb->gameObject());
  return listeners;
}

}  // namespace

void PhysicsWorld::DeliverTrigger(Collider& self, Collider& other, int kind) {
  Ref<Collider> otherRef(other);
  for (const Ref<Behaviour>& ref : Listeners(self)) {
    Behaviour* b = ref.get();
    Collider* o = otherRef.get();
    if (!b || !o || !b->isActiveAndEnabled()) continue;
    switch (kind) {
      case kEnter:
        world_.RunHook(*b, Hook::TriggerEnter, [o](Behaviour& x) { x.OnTriggerEnter(*o); });
        break;
      case kStay:
        world_.RunHook(*b, Hook::TriggerStay, [o](Behaviour& x) { x.OnTriggerStay(*o); });
        break;
      default:
        world_.RunHook(*b, Hook::TriggerExit, [o](Behaviour& x) { x.OnTriggerExit(*o); });
        break;
    }
  }
}

void PhysicsWorld::DeliverCollision(Collider& self, const Collision& collision) {
  for (const Ref<Behaviour>& ref : Listeners(self)) {
    Behaviour* b = ref.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    world_.RunHook(*b, Hook::CollisionEnter, [&collision](Behaviour& x) { x.OnCollisionEnter(collision); });
  }
}

void PhysicsWorld::DeliverContacts() {
  // Gather every touching collider pair, keyed by the two ids so that delivery order does not
  // depend on Bullet's internal order.
  std::map<PairKey, PairContacts> triggers, solids;
  const int manifolds = dispatcher_->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
    const btCollisionObject* objA = manifold->getBody0();
    const btCollisionObject* objB = manifold->getBody1();
    const bool trigger = !objA->hasContactResponse() || !objB->hasContactResponse();
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      Collider* ca = ColliderOf(objA, point.m_index0);
      Collider* cb = ColliderOf(objB, point.m_index1);
      if (!ca || !cb || ca == cb) continue;
      const bool swap = IdLess(cb->id(), ca->id());
      PairKey key{swap ? cb->id() : ca->id(), swap ? ca->id() : cb->id()};
      auto& pairs = trigger ? triggers : solids;
      auto [it, fresh] = pairs.try_emplace(key);
      PairContacts& pair = it->second;
      if (fresh) {
        pair.a = Ref<Collider>(swap ? cb : ca);
        pair.b = Ref<Collider>(swap ? ca : cb);
      }
      pair.touching = pair.touching || point.getDistance() <= kTouchDistance;
      if (!trigger) {
        ContactSample s;
        s.pointOnA = swap ? point.getPositionWorldOnB() : point.getPositionWorldOnA();
        s.pointOnB = swap ? point.getPositionWorldOnA() : point.getPositionWorldOnB();
        s.normalOnB = swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
        s.distance = point.getDistance();
        s.impulse = point.getAppliedImpulse();
        pair.samples.push_back(s);
      }
    }
  }

  // A pair counts as touching from the step its surfaces meet until Bullet drops the contact.
  auto settle = [](std::map<PairKey, PairContacts>& now, const std::map<PairKey, TouchingPair>& before) {
    for (auto it = now.begin(); it != now.end();) {
      if (!it->second.touching && !before.count(it->first))
        it = now.erase(it);
      else
        ++it;
    }
  };
  settle(triggers, triggerPairs_);
  settle(solids, collisionPairs_);

  std::map<PairKey, TouchingPair> oldTriggers;
  oldTriggers.swap(triggerPairs_);
  for (const auto& [key, pair] : triggers) triggerPairs_[key] = TouchingPair{pair.a, pair.b};
  std::map<PairKey, TouchingPair> oldSolids;
  oldSolids.swap(collisionPairs_);
  for (const auto& [key, pair] : solids) collisionPairs_[key] = TouchingPair{pair.a, pair.b};

  // Triggers: enter and stay in key order, then exits.
  for (const auto& [key, pair] : triggers) {
    const int kind = oldTriggers.count(key) ? kStay : kEnter;
    if (Live(pair.a) && Live(pair.b)) DeliverTrigger(*pair.a, *pair.b, kind);
    if (Live(pair.a) && Live(pair.b)) DeliverTrigger(*pair.b, *pair.a, kind);
  }
  for (const auto& [key, pair] : oldTriggers) {
    if (triggers.count(key)) continue;
    if (Live(pair.a) && Live(pair.b)) DeliverTrigger(*pair.a, *pair.b, kExit);
    if (Live(pair.a) && Live(pair.b)) DeliverTrigger(*pair.b, *pair.a, kExit);
  }

  // Collisions: entry only, with the velocities from before the step that brought them together.
  for (const auto& [key, pair] : solids) {
    if (oldSolids.count(key)) continue;
    Collider* a = pair.a.get();
    Collider* b = pair.b.get();
    if (!a || !b) continue;
    RigidBody* bodyA = a->attachedRigidbody();
    RigidBody* bodyB = b->attachedRigidbody();
    auto velocityBefore = [this](RigidBody* rb) {
      if (!rb || rb->slot_ < 0 || !bodies_[rb->slot_]) return Vector3::zero();
      return FromBt(bodies_[rb->slot_]->preStepVelocity);
    };
    const Vector3 vA = velocityBefore(bodyA);
    const Vector3 vB = velocityBefore(bodyB);
    btVector3 impulse(0, 0, 0);
    Collision toA, toB;
    toA.collider = b;
    toA.gameObject = &b->gameObject();
    toA.rigidbody = bodyB;
    toA.relativeVelocity = vB - vA;
    toB.collider = a;
    toB.gameObject = &a->gameObject();
    toB.rigidbody = bodyA;
    toB.relativeVelocity = vA - vB;
    for (const ContactSample& s : pair.samples) {
      const Vector3 mid = FromBt((s.pointOnA + s.pointOnB) * 0.5f);
      const Vector3 normal = FromBt(s.normalOnB);  // from B towards A
      toA.contacts.push_back({mid, normal, s.distance, a, b});
      toB.contacts.push_back({mid, -normal, s.distance, b, a});
      impulse += s.normalOnB * s.impulse;
    }
    toA.impulse = FromBt(impulse);
    toB.impulse = -FromBt(impulse);
    Ref<Collider> refA(a), refB(b);
    if (Live(refA) && Live(refB)) DeliverCollision(*a, toA);
    if (Live(refA) && Live(refB)) DeliverCollision(*b, toB);
  }
}

}  // namespace engine
