/*
 * Forwards each query to the world's PhysicsWorld system and returns its answer, keeping no state
 * of its own. The Raycast overloads differ only in how the reach is given: left out, as a
 * distance, or inside an options struct.
 */
#pragma once
// Shorthands for the physics queries of a world.
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine::Physics {

// Shaped as PhysicsWorld::Raycast, so that `{}` in the reach's place means the options.
inline std::optional<RaycastHit> Raycast(World& world, const Vector3& origin, const Vector3& direction) {
  return world.System<PhysicsWorld>().Raycast(origin, direction);
}

// Braces give no type to deduce, so a call ending in {} cannot pick this overload and goes to the
// options one. An int or a double distance is deduced as it stands.
template <class Distance>
  requires std::is_arithmetic_v<Distance>
std::optional<RaycastHit> Raycast(World& world, const Vector3& origin, const Vector3& direction, Distance maxDistance,
                                  std::uint32_t layerMask = kDefaultRaycastLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
  return world.System<PhysicsWorld>().Raycast(origin, direction, maxDistance, layerMask, triggers);
}

inline std::optional<RaycastHit> Raycast(World& world, const Vector3& origin, const Vector3& direction,
                                         const RaycastOptions& options) {
  return world.System<PhysicsWorld>().Raycast(origin, direction, options);
}

inline std::vector<RaycastHit> RaycastAll(World& world, const Vector3& origin, const Vector3& direction,
                                          const RaycastOptions& options = {}) {
  return world.System<PhysicsWorld>().RaycastAll(origin, direction, options);
}

}  // namespace engine::Physics
