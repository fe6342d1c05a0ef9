#pragma once
// The physics world's tables, shared by its source files (not part of the public interface).
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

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

}  // namespace engine
