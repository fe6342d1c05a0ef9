#pragma once
// Draws the mesh of the object's MeshFilter with one material per sub-mesh.
#include "engine/render/Renderable.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Renderable {
 public:
  const Mesh* DrawMesh() const override;
};

}  // namespace engine
