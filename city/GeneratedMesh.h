#pragma once
// Puts a mesh made at load time on an object: its MeshFilter and MeshRenderer (reused when the
// object already has them, as a clone of a built object does) and, when there are solid
// triangles, a static MeshCollider.
#include <memory>
#include <vector>

#include "city/MeshBuilder.h"
#include "engine/assets/Material.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicMaterial.h"

namespace city {

struct MeshLook {
  std::vector<std::shared_ptr<engine::Material>> materials;
  bool isStatic = true;
  bool castShadows = true;
  bool receiveShadows = true;
  // The surface of the collider (road, grass), which the wheels' surface table matches.
  std::shared_ptr<engine::PhysicMaterial> physicMaterial;
};

void AttachGeneratedMesh(engine::SceneObject& object, const MeshBuilder& builder, const MeshLook& look,
                         bool withCollider);
// The same with a mesh made before (shared with other objects) and no collider.
void AttachMesh(engine::SceneObject& object, std::shared_ptr<engine::Mesh> mesh, const MeshLook& look);

}  // namespace city
