#pragma once
// Collects flat-shaded triangles into sub-meshes (one per material) and, for the solid ones, a
// plain triangle soup for a static mesh collider. Every triangle gets its own three vertices and
// its face normal: the faceted low-poly look of the city.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Mesh.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace city {

class MeshBuilder {
 public:
  explicit MeshBuilder(int subMeshCount);

  // A triangle whose front faces `outward` (the corner order is fixed up to match). `solid`
  // triangles also go into the collision soup.
  void Triangle(int subMesh, const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                engine::Vector2 ua, engine::Vector2 ub, engine::Vector2 uc, const engine::Vector3& outward,
                bool solid = true, const engine::Color& color = engine::Color::white());
  // A quad p0 p1 p2 p3 given around its edge, split along p0-p2.
  void Quad(int subMesh, const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
            const engine::Vector3& p3, engine::Vector2 u0, engine::Vector2 u1, engine::Vector2 u2,
            engine::Vector2 u3, const engine::Vector3& outward, bool solid = true,
            const engine::Color& color = engine::Color::white());
  // A box of `size` around the origin of `pose`. With `uvMetres` > 0 the texture repeats every
  // that many metres on every face (facades keep their storey height on any building); with 0
  // each face spans the texture once.
  void Box(int subMesh, const engine::Matrix4x4& pose, const engine::Vector3& size, float uvMetres,
           bool solid = true, const engine::Color& color = engine::Color::white());
  // Every triangle of `mesh` moved by `pose` (a primitive placed in the batch).
  void Append(int subMesh, const engine::Mesh& mesh, const engine::Matrix4x4& pose, bool solid = true,
              const engine::Color& color = engine::Color::white());

  // The render mesh: one sub-mesh per material slot, empty slots kept so indices match.
  std::shared_ptr<engine::Mesh> Build(std::string name) const;
  const std::vector<engine::Vector3>& collisionVertices() const { return collisionVertices_; }
  const std::vector<int>& collisionIndices() const { return collisionIndices_; }
  std::size_t triangleCount() const { return vertices_.size() / 3; }

 private:
  int Slot(int subMesh) const;

  std::vector<engine::Vector3> vertices_;
  std::vector<engine::Vector3> normals_;
  std::vector<engine::Vector2> uv_;
  std::vector<engine::Color> colors_;
  std::vector<std::vector<std::uint32_t>> subMeshes_;
  std::vector<engine::Vector3> collisionVertices_;
  std::vector<int> collisionIndices_;
};

}  // namespace city
