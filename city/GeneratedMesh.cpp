/*
 * Hands a mesh to an object's filter and renderer, then optionally gives its solid triangles to a
 * collider. Each component is looked up before it is added, so a second call updates the object
 * instead of stacking duplicates.
 */
#include "city/GeneratedMesh.h"

#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace city {

void AttachMesh(engine::SceneObject& object, std::shared_ptr<engine::Mesh> mesh, const MeshLook& look) {
  auto* filter = object.GetComponent<engine::MeshFilter>();
  if (!filter) filter = &object.AddComponent<engine::MeshFilter>();
  filter->mesh = std::move(mesh);

  auto* renderer = object.GetComponent<engine::MeshRenderer>();
  if (!renderer) renderer = &object.AddComponent<engine::MeshRenderer>();
  renderer->materials = look.materials;
  renderer->isStatic = look.isStatic;
  renderer->castShadows = look.castShadows;
  renderer->receiveShadows = look.receiveShadows;
}

void AttachGeneratedMesh(engine::SceneObject& object, const MeshBuilder& builder, const MeshLook& look,
                         bool withCollider) {
  AttachMesh(object, builder.Build(object.name()), look);
  // With no solid triangles, a collider already on the object stays as it was.
  if (!withCollider || builder.collisionIndices().empty()) return;
  auto* collider = object.GetComponent<engine::MeshCollider>();
  if (!collider) collider = &object.AddComponent<engine::MeshCollider>();
  collider->SetTriangles(builder.collisionVertices(), builder.collisionIndices());
  // Without a physic material in the look, the collider keeps its current one.
  if (look.physicMaterial) collider->set_sharedMaterial(look.physicMaterial);
}

}  // namespace city
