/*
 * Finds the mesh through the sibling MeshFilter at each call, so a replaced mesh is picked up
 * without notice; no filter gives null.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshFilter.h"

namespace engine {

const Mesh* MeshRenderer::DrawMesh() const {
  const auto* filter = GetComponent<MeshFilter>();
  return filter ? filter->mesh.get() : nullptr;
}

}  // namespace engine

BUSGAME_REFLECT(engine::MeshRenderer) {
  type.Base<engine::Renderable>();
}
