// Turning Bullet's contact manifolds into trigger and collision hooks.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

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

// Bullet keeps contact points while the surfaces are still slightly apart, so a new pair counts
// only once a point is this close: a distance of 0.0005 starts a contact, 0.01 does not.
constexpr float kTouchDistance = 0.001f;

enum TriggerKind { kEnter, kStay, kExit };

// Index decides first and generation breaks ties, so two ids sharing an index still have a fixed
// order.
bool IdLess(ObjectId a, ObjectId b) {
  return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}

// Asked again before each delivery, because a hook that has just run may have destroyed or
// disabled either collider.
bool Live(const Ref<Collider>& ref) {
  Collider* c = ref.get();
  return c && c->isActiveAndEnabled();
}

// Snapshot of the behaviours that should hear about a contact of `collider`: those on its own
// object, then those on its rigid body's object when that is a different one.
void Listeners(Collider& collider, std::vector<Ref<Behaviour>>& listeners) {
  // The vector is reused between deliveries, so its contents last only until the next call.
  listeners.clear();
  auto add = [&](SceneObject& object) {
    for (const auto& component : object.components())
      if (auto* b = dynamic_cast<Behaviour*>(component.get())) listeners.emplace_back(b);
  };
  add(collider.gameObject());
  // Without the object comparison, behaviours on the rigid body's own object would hear the same
  // contact twice.
  if (RigidBody* rb = collider.attachedRigidbody(); rb && &rb->gameObject() != &collider.gameObject())
    add(rb->gameObject());
}

// Binary search, so the list must be sorted by key. The pair lists are, because they are filled in
// the order of the sorted points.
template <class List, class Key>
bool HasKey(const List& list, const Key& key) {
  auto it =
      std::lower_bound(list.begin(), list.end(), key, [](const auto& e, const auto& k) { return e.key < k; });
  // The search stops at the first key not below the wanted one, which may be a larger key or the
  // end.
  return it != list.end() && it->key == key;
}

}  // namespace

void PhysicsWorld::DeliverTrigger(Collider& self, Collider& other, int kind) {
  // Held as a Ref and resolved anew for each listener, since an earlier listener's hook may
  // destroy the other collider.
  Ref<Collider> otherRef(other);
  Listeners(self, contacts_->listeners);
  for (const Ref<Behaviour>& ref : contacts_->listeners) {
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
  Listeners(self, contacts_->listeners);
  for (const Ref<Behaviour>& ref : contacts_->listeners) {
    Behaviour* b = ref.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    world_.RunHook(*b, Hook::CollisionEnter, [&collision](Behaviour& x) { x.OnCollisionEnter(collision); });
  }
}

// The order matters: grouping relies on the sorted points, and delivery on the current and
// previous pair lists that grouping leaves behind. Run once per step, because each grouping turns
// the current lists into the previous ones; a second run on the same contacts would report stays
// instead of enters.
void PhysicsWorld::DeliverContacts() {
  GatherContactPoints();
  GroupContactPairs();
  DeliverTriggerPairs();
  DeliverCollisionPairs();
}

void PhysicsWorld::GatherContactPoints() {
  ContactBook& book = *contacts_;
  // Gather every touching collider pair, keyed by the two ids so that delivery order does not
  // depend on Bullet's internal order.
  book.points.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
    const btCollisionObject* objA = manifold->getBody0();
    const btCollisionObject* objB = manifold->getBody1();
    // One side without contact response is enough to make every point of the manifold a trigger
    // point.
    const bool trigger = !objA->hasContactResponse() || !objB->hasContactResponse();
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      Collider* ca = ColliderOf(objA, point.m_index0);
      Collider* cb = ColliderOf(objB, point.m_index1);
      if (!ca || !cb || ca == cb) continue;
      // The lower id always becomes side a, so a pair has one key whichever way round Bullet lists
      // it: indices 7 and 3 give a = 3, b = 7.
      const bool swap = IdLess(cb->id(), ca->id());
      ContactBook::Point& entry = book.points.emplace_back();
      entry.key = PairKey{swap ? cb->id() : ca->id(), swap ? ca->id() : cb->id()};
      entry.trigger = trigger;
      // std::sort is not stable, so this running number keeps a pair's points in the order they
      // were gathered.
      entry.order = static_cast<int>(book.points.size());
      entry.a = swap ? cb : ca;
      entry.b = swap ? ca : cb;
      entry.touching = point.getDistance() <= kTouchDistance;
      ContactSample& sample = entry.sample;
      sample.pointOnA = swap ? point.getPositionWorldOnB() : point.getPositionWorldOnA();
      sample.pointOnB = swap ? point.getPositionWorldOnA() : point.getPositionWorldOnB();
      // The normal points from B towards A, so exchanging the sides must also reverse it.
      sample.normalOnB = swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
      sample.distance = point.getDistance();
      sample.impulse = point.getAppliedImpulse();
    }
  }
  // Solids come before triggers (false < true), then keys ascend, which puts all points of a pair
  // next to each other.
  std::sort(book.points.begin(), book.points.end(),
            [](const ContactBook::Point& x, const ContactBook::Point& y) {
              if (x.trigger != y.trigger) return x.trigger < y.trigger;
              if (x.key < y.key) return true;
              if (y.key < x.key) return false;
              return x.order < y.order;
            });
}

void PhysicsWorld::GroupContactPairs() {
  ContactBook& book = *contacts_;
  // One entry per pair (its colliders from its first point); a pair counts as touching from the
  // step its surfaces meet until Bullet drops the contact.
  book.triggers.clear();
  book.solids.clear();
  book.samples.clear();
  for (std::size_t i = 0; i < book.points.size();) {
    const ContactBook::Point& first = book.points[i];
    // The sample range starts at the current end of the shared array; its length is filled in
    // after the points are walked.
    ContactBook::Pair pair{first.key, Ref<Collider>(first.a), Ref<Collider>(first.b),
                           false,     book.samples.size(),    0};
    std::size_t end = i;
    for (; end < book.points.size() && book.points[end].trigger == first.trigger &&
           book.points[end].key == first.key;
         ++end) {
      pair.touching = pair.touching || book.points[end].touching;
      if (!first.trigger) book.samples.push_back(book.points[end].sample);
    }
    pair.sampleCount = book.samples.size() - pair.firstSample;
    // Must advance before the skip below, or a dropped pair would be visited forever.
    i = end;
    // The lists searched here still hold the previous step's pairs. With all points 0.01 apart, a
    // pair is dropped if it is new but kept if it was already in contact, so small gaps do not
    // cause repeated exits and enters.
    if (!pair.touching && !HasKey(first.trigger ? book.triggerPairs : book.collisionPairs, pair.key))
      continue;
    (first.trigger ? book.triggers : book.solids).push_back(std::move(pair));
  }

  // Only after the loop above may last step's pairs become the old list; the clear then discards
  // the ones from two steps ago.
  book.oldTriggers.swap(book.triggerPairs);
  book.triggerPairs.clear();
  for (const auto& pair : book.triggers) book.triggerPairs.push_back({pair.key, pair.a, pair.b});
  book.oldSolids.swap(book.collisionPairs);
  book.collisionPairs.clear();
  for (const auto& pair : book.solids) book.collisionPairs.push_back({pair.key, pair.a, pair.b});
}

void PhysicsWorld::DeliverTriggerPairs() {
  const ContactBook& book = *contacts_;
  // Triggers: enter and stay in key order, then exits.
  for (const auto& pair : book.triggers) {
    const int kind = HasKey(book.oldTriggers, pair.key) ? kStay : kEnter;
    if (Live(pair.a) && Live(pair.b)) DeliverTrigger(*pair.a, *pair.b, kind);
    // Checked again because the first side's hooks may have removed or disabled a collider.
    if (Live(pair.a) && Live(pair.b)) DeliverTrigger(*pair.b, *pair.a, kind);
  }
  for (const auto& pair : book.oldTriggers) {
    // Present last step and absent now means the contact ended.
    if (HasKey(book.triggers, pair.key)) continue;
    if (Live(pair.a) && Live(pair.b)) DeliverTrigger(*pair.a, *pair.b, kExit);
    if (Live(pair.a) && Live(pair.b)) DeliverTrigger(*pair.b, *pair.a, kExit);
  }
}

void PhysicsWorld::DeliverCollisionPairs() {
  ContactBook& book = *contacts_;
  // Collisions: entry only, with the velocities from before the step that brought them together.
  for (const auto& pair : book.solids) {
    // A pair already in contact last step is not reported again.
    if (HasKey(book.oldSolids, pair.key)) continue;
    Collider* a = pair.a.get();
    Collider* b = pair.b.get();
    if (!a || !b) continue;
    RigidBody* bodyA = a->attachedRigidbody();
    RigidBody* bodyB = b->attachedRigidbody();
    auto velocityBefore = [this](RigidBody* rb) {
      // A collider without a body in the world counts as standing still.
      if (!rb || rb->slot_ < 0 || !bodies_[rb->slot_]) return Vector3::zero();
      return FromBt(bodies_[rb->slot_]->preStepVelocity);
    };
    const Vector3 vA = velocityBefore(bodyA);
    const Vector3 vB = velocityBefore(bodyB);
    btVector3 impulse(0, 0, 0);
    // Both records are reused for every pair, so what a hook receives holds only during the call.
    Collision& toA = book.toA;
    Collision& toB = book.toB;
    toA.collider = b;
    toA.gameObject = &b->gameObject();
    toA.rigidbody = bodyB;
    // The other side's velocity as seen from this one: if A moves at 5 along x into a resting B, A
    // is told -5 and B is told +5.
    toA.relativeVelocity = vB - vA;
    toA.contacts.clear();
    toB.collider = a;
    toB.gameObject = &a->gameObject();
    toB.rigidbody = bodyA;
    toB.relativeVelocity = vA - vB;
    toB.contacts.clear();
    for (std::size_t k = 0; k < pair.sampleCount; ++k) {
      const ContactSample& s = book.samples[pair.firstSample + k];
      // Halfway between the two surface points, so both sides report the same position.
      const Vector3 mid = FromBt((s.pointOnA + s.pointOnB) * 0.5f);
      const Vector3 normal = FromBt(s.normalOnB);  // from B towards A
      toA.contacts.push_back({mid, normal, s.distance, a, b});
      toB.contacts.push_back({mid, -normal, s.distance, b, a});
      // Sums the push on A over all points: upward impulses of 2 and 3 give A 5 upward and B 5
      // downward.
      impulse += s.normalOnB * s.impulse;
    }
    toA.impulse = FromBt(impulse);
    toB.impulse = -FromBt(impulse);
    Ref<Collider> refA(a), refB(b);
    if (Live(refA) && Live(refB)) DeliverCollision(*a, toA);
    // A's hooks have run by now, so both colliders are checked once more before B's side is told.
    if (Live(refA) && Live(refB)) DeliverCollision(*b, toB);
  }
}

}  // namespace engine
