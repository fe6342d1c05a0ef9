#pragma once

#include <string_view>

namespace engine {

class Component;
class TypeInfo;
class World;

// The first component of the reflected type (or a type derived from it) on an active object, walking
// the loaded scenes in hierarchy order. For code that may not link the type it looks for, so it
// knows the type only by its registered name; everything else uses World::FindObjectsOfType.
Component* FindActiveComponent(World& world, const TypeInfo& type);

// As above for the type registered under exactly this name: a short name that resolves to a
// namespaced type ("SoundManager" to "Kestrel::SoundManager") finds nothing.
Component* FindActiveComponentNamed(World& world, std::string_view exactTypeName);

}  // namespace engine
