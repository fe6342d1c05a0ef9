/*
 * Builds live objects from templates and marks each with its source, so that it can be cloned
 * again later.
 */
#include "race/ObjectTemplate.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Kestrel {

engine::SceneObject& Instantiate(engine::World& world, const TemplateHandle& source,
                                 const engine::Vector3& position, const engine::Quaternion& rotation) {
  // Opened before the object exists and held until return, so it spans the pose, the build and the
  // origin mark.
  engine::World::ActivationBatch batch(world);
  engine::SceneObject& clone = world.CreateObject(source->name + "(Clone)");
  clone.set_tag(source->tag);
  clone.transform().SetPositionAndRotation(position, rotation);
  if (source->build) source->build(clone);
  // InstantiateLike depends on this mark.
  clone.AddComponent<TemplateOrigin>().source = source;
  return clone;
}

engine::SceneObject* InstantiateLike(engine::World& world, const engine::SceneObject& original,
                                     const engine::Vector3& position, const engine::Quaternion& rotation) {
  auto* origin = original.GetComponent<TemplateOrigin>();
  if (!origin || !origin->source) {
    engine::Log::Error("Cannot clone '{}': it was not made from a template", original.Path());
    return nullptr;
  }
  // Built afresh from the template, so changes the original went through while live are not
  // copied.
  engine::SceneObject& clone = Instantiate(world, origin->source, position, rotation);
  // Replaces the template's name: "Bus(Clone)" becomes "Bus(Clone)(Clone)".
  clone.set_name(original.name() + "(Clone)");
  return &clone;
}

}  // namespace Kestrel
