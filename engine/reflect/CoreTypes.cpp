// The engine's own members that scripts and bindings reach: the scene object's name and state,
// the transform's pose, a behaviour's enabled flag. The registry registers these itself on first
// use, so that they are there however the engine libraries are linked.
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {

void BuildComponent(TypeBuilder<Component>&) {}

void BuildBehaviour(TypeBuilder<Behaviour>& type) {
  type.Base<Component>().Property("enabled", &Behaviour::enabled, &Behaviour::set_enabled);
}

void BuildTransform(TypeBuilder<Transform>& type) {
  type.Base<Component>()
      .Property("position", &Transform::position, &Transform::set_position)
      .Property("rotation", &Transform::rotation, &Transform::set_rotation)
      .Property("eulerAngles", &Transform::eulerAngles, &Transform::set_eulerAngles)
      .Property("localPosition", &Transform::localPosition, &Transform::set_localPosition)
      .Property("localRotation", &Transform::localRotation, &Transform::set_localRotation)
      .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::set_localEulerAngles)
      .Property("localScale", &Transform::localScale, &Transform::set_localScale)
      .Property("lossyScale", &Transform::lossyScale)
      .Property("forward", &Transform::forward);
}

// Not a component: the members a path reaches on the object itself.
void BuildSceneObject(TypeBuilder<SceneObject>& type) {
  type.Property("name", &SceneObject::name, &SceneObject::set_name)
      .Property("active", &SceneObject::activeSelf, &SceneObject::SetActive)
      .Property("activeInHierarchy", &SceneObject::activeInHierarchy)
      .Property("tag", &SceneObject::tag, &SceneObject::set_tag)
      .Property("layer", &SceneObject::layer, &SceneObject::set_layer)
      .Operation("SetActive", &SceneObject::SetActive);
}

}  // namespace

void RegisterCoreTypes() {
  detail::RegisterType<Component>(&BuildComponent);
  detail::RegisterType<Behaviour>(&BuildBehaviour);
  detail::RegisterType<Transform>(&BuildTransform);
  detail::RegisterType<SceneObject>(&BuildSceneObject);
}

}  // namespace engine
