#pragma once

#include <string_view>

#include "engine/reflect/FunctionRef.h"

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

// The first component that passes `matches` on an active object, in the same order.
Component* FindActiveComponentWhere(World& world, FunctionRef<bool(const Component&)> matches);

// The first component that is a T on an active object, in the same order. T may be an interface a
// component implements, which is how a library reaches a partner it does not link: the race kit
// asks for its seams, and the game's components implement them.
template <class T>
T* FindActive(World& world) {
  Component* found = FindActiveComponentWhere(
      world, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
  return found ? dynamic_cast<T*>(found) : nullptr;
}

}  // namespace engine
