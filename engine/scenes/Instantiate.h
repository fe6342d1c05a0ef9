#pragma once
// Cloning a template or a live object tree through reflection: the tree is written as scene
// JSON, then read into new objects. References inside the tree point at the clones; references
// that leave it keep their targets; assets stay shared; running state that is not registered
// starts at its defaults. The clone's root is named after the original with "(Clone)" added.
// Creation hooks run once every field is set (at once, or when an enclosing batch closes).
// The pose given is a world pose; without one, the clone keeps the original's local pose.
#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class World;
class SceneObject;
class Component;
class Transform;
struct Template;

// Null (with one logged error) when the template cannot be built.
SceneObject* Instantiate(World& world, const Template& original, Transform* parent = nullptr);
SceneObject* Instantiate(World& world, const Template& original, const Vector3& position,
                         const Quaternion& rotation, Transform* parent = nullptr);
SceneObject* Instantiate(World& world, const std::shared_ptr<Template>& original, const Vector3& position,
                         const Quaternion& rotation, Transform* parent = nullptr);
SceneObject* Instantiate(World& world, const SceneObject& original, Transform* parent = nullptr);
SceneObject* Instantiate(World& world, const SceneObject& original, const Vector3& position,
                         const Quaternion& rotation, Transform* parent = nullptr);

// Clones the component's object and returns the matching component of the clone.
template <class T>
T* Instantiate(World& world, const T& component, const Vector3& position, const Quaternion& rotation,
               Transform* parent = nullptr);

namespace detail {
Component* MatchingComponent(const Component& original, SceneObject& clone);
}

template <class T>
T* Instantiate(World& world, const T& component, const Vector3& position, const Quaternion& rotation,
               Transform* parent) {
  SceneObject* clone = Instantiate(world, component.gameObject(), position, rotation, parent);
  return clone ? dynamic_cast<T*>(detail::MatchingComponent(component, *clone)) : nullptr;
}

}  // namespace engine
