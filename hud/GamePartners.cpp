#include "hud/GamePartners.h"

#include <functional>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace Kestrel {

engine::Component* FindGameComponent(engine::World& world, std::string_view typeName) {
  const engine::TypeInfo* type = engine::TypeRegistry::Instance().FindByName(typeName);
  // A name without namespace may resolve to a kit type; only the game's own type counts here.
  if (!type || type->name() != typeName) return nullptr;
  std::function<engine::Component*(engine::SceneObject&)> search =
      [&](engine::SceneObject& object) -> engine::Component* {
    if (!object.activeInHierarchy()) return nullptr;
    for (const auto& component : object.components())
      if (type->IsInstance(*component)) return component.get();
    for (const auto& child : object.children())
      if (engine::Component* found = search(*child)) return found;
    return nullptr;
  };
  for (const auto& scene : world.scenes())
    for (const auto& root : scene->roots())
      if (engine::Component* found = search(*root)) return found;
  return nullptr;
}

bool CallGameComponent(engine::World& world, std::string_view typeName, std::string_view operation,
                       engine::CallOutcome* outcome) {
  engine::Component* target = FindGameComponent(world, typeName);
  if (!target) return false;
  world.Guard(target, operation, [&] {
    engine::CallOutcome result = engine::CallOperation(*target, operation);
    if (outcome) *outcome = std::move(result);
  });
  return true;
}

}  // namespace Kestrel
