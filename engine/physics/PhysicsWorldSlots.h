#pragma once
// The physics world's tables, shared by its source files (not part of the public interface).
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// What a Bullet object's user index says it is; its second user index is the slot.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

struct PhysicsWorld::ColliderSlot {
  Ref<Collider> collider;
  ColliderShape shape;
  std::unique_ptr<btCollisionObject> object;  // own object: scenery, trigger, or static-only shape
  int body = -1;                              // owning body slot while part of its compound
  bool movesWithBody = false;                 // own object that follows a rigid body
  int ownerBody = -1;                         // that body's slot
  bool shapeDirty = true;                     // rebuild the shape
  bool reattach = true;                       // find the owner again (scenery, trigger or which body)
  int group = 0;
  int mask = 0;
  std::uint64_t poseVersion = 0;
  btTransform localInBody = btTransform::getIdentity();  // compound child pose
};

struct PhysicsWorld::BodySlot {
  Ref<RigidBody> body;
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<int> colliders;       // compound children, in child order
  btVector3 centerOfMass{0, 0, 0};  // in the transform's frame
  bool dirty = true;
  bool inWorld = false;
  int group = 0;
  int mask = 0;
  std::uint64_t poseVersion = 0;
  float appliedMass = -1.0f;
  bool kinematic = false;
  bool movedKinematic = false;
  btVector3 preStepVelocity{0, 0, 0};
};

class PhysicsWorld::Dispatcher final : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* configuration, const PhysicsWorld& owner)
      : btCollisionDispatcher(configuration), owner_(owner) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return btCollisionDispatcher::needsCollision(a, b) && owner_.ShouldCollide(a, b);
  }

 private:
  const PhysicsWorld& owner_;
};

// One contact point of a step, as seen from its pair's first collider (the one with the lower id).
struct ContactSample {
  btVector3 pointOnA, pointOnB, normalOnB;
  float distance = 0.0f;
  float impulse = 0.0f;
};

// The collider pairs Bullet reports touching. Lists sorted by key stand in for maps so that a
// step in which nothing new meets allocates nothing.
struct PhysicsWorld::ContactBook {
  struct Point {
    PairKey key;
    bool trigger = false;
    int order = 0;  // the point's place in Bullet's report: samples keep that order
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool touching = false;
    ContactSample sample;
  };
  struct Pair {
    PairKey key;
    Ref<Collider> a, b;
    bool touching = false;
    std::size_t firstSample = 0, sampleCount = 0;  // into `samples`
  };
  struct Touching {
    PairKey key;
    Ref<Collider> a, b;
  };
  std::vector<Point> points;
  std::vector<ContactSample> samples;
  std::vector<Pair> triggers, solids;                  // this step's, by key
  std::vector<Touching> triggerPairs, collisionPairs;  // touching after the step, by key
  std::vector<Touching> oldTriggers, oldSolids;        // the same one step earlier
  std::vector<Ref<Behaviour>> listeners;
  Collision toA, toB;

  // Room for a crowded race from the start, so that the first pile-ups do not grow the lists.
  void Reserve() {
    points.reserve(1024);
    samples.reserve(1024);
    for (auto* list : {&triggers, &solids}) list->reserve(512);
    for (auto* list : {&triggerPairs, &collisionPairs, &oldTriggers, &oldSolids}) list->reserve(512);
    listeners.reserve(64);
    toA.contacts.reserve(16);
    toB.contacts.reserve(16);
  }
};

struct PhysicsWorld::RayBatchScratch {
  btAlignedObjectArray<const btDbvtNode*> leaves;
  btAlignedObjectArray<const btDbvtNode*> stack;
  btAlignedObjectArray<bool> admitted;  // leaves[k]'s object may be met by the batch's rays
};

}  // namespace engine
