#pragma once
// What OnCollisionEnter receives: the other side of the touch and how hard it was.
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
  Vector3 point;         // midway between the two surfaces
  Vector3 normal;        // unit, pointing from the other collider towards this one
  float separation = 0;  // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Valid for the duration of the hook only: keep Ref<>s, not these pointers, beyond it.
struct Collision {
  Collider* collider = nullptr;       // the other collider
  SceneObject* gameObject = nullptr;  // the other collider's object
  RigidBody* rigidbody = nullptr;     // the other collider's rigid body, null for scenery
  // Velocity of the other side relative to this one just before they met (other - this).
  Vector3 relativeVelocity;
  std::vector<ContactPoint> contacts;
  Vector3 impulse;  // total impulse the solver applied to this side on entry
};

}  // namespace engine
