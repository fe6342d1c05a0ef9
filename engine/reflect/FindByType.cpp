#include "engine/reflect/FindByType.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

Component* SearchActive(SceneObject& object, const TypeInfo& type) {
  if (!object.activeInHierarchy()) return nullptr;
  for (const auto& component : object.components())
    if (type.IsInstance(*component)) return component.get();
  for (const auto& child : object.children())
    if (Component* found = SearchActive(*child, type)) return found;
  return nullptr;
}

}  // namespace

Component* FindActiveComponent(World& world, const TypeInfo& type) {
  for (const auto& scene : world.scenes())
    for (const auto& root : scene->roots())
      if (Component* found = SearchActive(*root, type)) return found;
  return nullptr;
}

Component* FindActiveComponentNamed(World& world, std::string_view exactTypeName) {
  const TypeInfo* type = TypeRegistry::Instance().FindByName(exactTypeName);
  if (!type || type->name() != exactTypeName) return nullptr;
  return FindActiveComponent(world, *type);
}

}  // namespace engine
