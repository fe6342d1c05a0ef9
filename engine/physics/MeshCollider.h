#pragma once
// A triangle mesh for scenery (track surfaces, buildings), or, with `convex`, the convex hull of
// its vertices, which can also be part of a moving body.
#include <memory>
#include <vector>

#include "engine/assets/Mesh.h"
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
 public:
  const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
  // Every sub-mesh's triangles take part.
  void set_sharedMesh(std::shared_ptr<Mesh> mesh);
  // Triangles given directly: three indices per triangle into `vertices` (local space).
  void SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices);

  bool convex() const { return convex_; }
  void set_convex(bool value);

  ColliderShape BuildShape() const override;

 private:
  std::shared_ptr<Mesh> sharedMesh_;
  std::vector<Vector3> vertices_;
  std::vector<int> indices_;
  bool convex_ = false;
};

}  // namespace engine
