#pragma once
// Holds the mesh that the object's MeshRenderer draws.
#include <memory>

#include "engine/assets/Mesh.h"
#include "engine/core/Component.h"

namespace engine {

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Mesh> sharedMesh() const { return mesh; }
};

}  // namespace engine
