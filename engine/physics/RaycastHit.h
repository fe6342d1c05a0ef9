#pragma once
// Results and options of the physics queries.
#include <cstdint>
#include <limits>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class RigidBody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Every layer except "Ignore Raycast" (layer 2).
constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);
constexpr std::uint32_t kAllLayers = 0xffffffffu;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct RaycastHit {
  Vector3 point;
  Vector3 normal;  // faces the ray's origin
  float distance = 0;
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;  // null for scenery
  Transform* transform = nullptr;  // the rigid body's transform, else the collider's
};

}  // namespace engine
