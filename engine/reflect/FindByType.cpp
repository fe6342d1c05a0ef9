/*
 * Walks the world's scenes root by root, depth first, and returns the first component a predicate
 * accepts. The typed search wraps the predicate search, and the named search looks up the type,
 * then calls the typed one.
 */
#include "engine/reflect/FindByType.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

Component* SearchActive(SceneObject& object, FunctionRef<bool(const Component&)> matches) {
  // An inactive object ends the search of its whole subtree, because its children are then not
  // visited.
  if (!object.activeInHierarchy()) return nullptr;
  for (const auto& component : object.components())
    if (matches(*component)) return component.get();
  for (const auto& child : object.children())
    if (Component* found = SearchActive(*child, matches)) return found;
  return nullptr;
}

}  // namespace

Component* FindActiveComponentWhere(World& world, FunctionRef<bool(const Component&)> matches) {
  for (const auto& scene : world.scenes())
    for (const auto& root : scene->roots())
      if (Component* found = SearchActive(*root, matches)) return found;
  return nullptr;
}

Component* FindActiveComponent(World& world, const TypeInfo& type) {
  return FindActiveComponentWhere(world, [&](const Component& c) { return type.IsInstance(c); });
}

Component* FindActiveComponentNamed(World& world, std::string_view exactTypeName) {
  const TypeInfo* type = TypeRegistry::Instance().FindByName(exactTypeName);
  // FindByName may resolve a short name, so the full name is compared again.
  if (!type || type->name() != exactTypeName) return nullptr;
  return FindActiveComponent(world, *type);
}

}  // namespace engine
