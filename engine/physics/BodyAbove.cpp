/*
 * Finds the RigidBody for a component, walking up the parents again only when the world's
 * hierarchy version differs from the remembered one.
 */
#include "engine/physics/BodyAbove.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"

namespace engine {

RigidBody* BodyAbove::Get(const Component& component) const {
  // Without a world there is no version to compare, so the cache is neither read nor written.
  if (!component.attached()) return component.gameObject().GetComponentInParent<RigidBody>();
  const std::uint64_t version = component.world().hierarchyVersion();
  // The component is not part of the key, so each BodyAbove must serve a single component.
  if (version_ != version) {
    body_ = component.gameObject().GetComponentInParent<RigidBody>();
    version_ = version;
  }
  return body_;
}

}  // namespace engine
