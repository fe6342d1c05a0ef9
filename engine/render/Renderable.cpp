/*
 * Gives drawable components their default matrix and bounds, and ties them to the renderer:
 * enabling registers the object and disabling takes it out again.
 */
#include "engine/render/Renderable.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"

namespace engine {

// Replaces the first slot only; materials of further sub-meshes stay as they are.
void Renderable::set_material(std::shared_ptr<Material> m) {
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials[0] = std::move(m);
}

Matrix4x4 Renderable::DrawMatrix() const {
  return transform().localToWorldMatrix();
}

Bounds Renderable::bounds() const {
  const Mesh* mesh = DrawMesh();
  // Without a mesh the box shrinks to a point at the object's position, so callers still get a
  // usable value.
  if (!mesh) return {transform().position(), Vector3::zero()};
  return mesh->bounds().Transformed(DrawMatrix());
}

void Renderable::OnEnable() {
  world().System<Renderer>().Register(*this);
}
void Renderable::OnDisable() {
  world().System<Renderer>().Unregister(*this);
}

}  // namespace engine

BUSGAME_REFLECT(engine::Renderable) {
  using engine::Renderable;
  type.Base<engine::Behaviour>()
      .Field("materials", &Renderable::materials)
      .Field("castShadows", &Renderable::castShadows)
      .Field("receiveShadows", &Renderable::receiveShadows)
      .Field("isStatic", &Renderable::isStatic)
      .Property("isVisible", &Renderable::isVisible);
}
