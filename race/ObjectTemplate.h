#pragma once
// A vehicle, label or pointer template the race clones at run time.
// TODO(race-flow): swap for the engine's template asset and Instantiate once engine/scenes lands;
// until then a template is a named builder that fills in a fresh object.
#include <functional>
#include <memory>
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Kestrel {

struct ObjectTemplate {
  std::string name;
  std::string tag = "Untagged";
  // Adds the template's components and children to the new root object.
  std::function<void(engine::SceneObject&)> build;
};

using TemplateHandle = std::shared_ptr<ObjectTemplate>;

// Remembers the template a clone came from, so a live racer can be cloned again (the ghost).
class TemplateOrigin : public engine::Behaviour {
 public:
  TemplateHandle source;
};

// A clone named "<template>(Clone)" at the pose, tagged like the template, built in one
// activation batch so its creation hooks see every component in place.
engine::SceneObject& Instantiate(engine::World& world, const TemplateHandle& source,
                                 const engine::Vector3& position, const engine::Quaternion& rotation);

// A clone of a live object that was itself made from a template; null when its origin is unknown.
engine::SceneObject* InstantiateLike(engine::World& world, const engine::SceneObject& original,
                                     const engine::Vector3& position, const engine::Quaternion& rotation);

}  // namespace Kestrel
