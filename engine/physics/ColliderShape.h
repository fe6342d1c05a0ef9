#pragma once
// What a collider hands the physics world: a Bullet shape in the collider's frame and whatever
// the shape reads from (triangle arrays, height samples), which must live as long as the shape.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>

#include <memory>

namespace engine {

struct ColliderShape {
  std::shared_ptr<void> data;  // declared first so that it outlives the shape
  std::unique_ptr<btCollisionShape> shape;
  // Pose of the shape within the collider's transform (its centre, already scaled).
  btTransform offset = btTransform::getIdentity();
  // Triangle meshes and height fields cannot move; on a rigid body they are refused.
  bool staticOnly = false;
};

}  // namespace engine
