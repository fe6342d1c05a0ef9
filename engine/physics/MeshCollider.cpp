/*
 * Turns a shared mesh or directly given triangles into a Bullet shape, keeping at most one of the
 * two sources at a time. The setters store their input and call ShapeChanged; the geometry work
 * waits for BuildShape. That bakes the transform's scale into the vertices, then makes either a
 * convex hull or a static triangle tree with a height grid that CastRayAtTriangleMesh consults
 * first. Without usable geometry the returned shape is null.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/MeshHeightGrid.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
// What a triangle-mesh shape reads from: the triangles, and the heights its ray walk checks first.
struct TriangleMeshData {
  std::shared_ptr<btTriangleMesh> mesh;
  std::optional<MeshHeightGrid> heights;
};
}  // namespace

void MeshCollider::set_sharedMesh(std::shared_ptr<Mesh> mesh) {
  sharedMesh_ = std::move(mesh);
  vertices_.clear();
  indices_.clear();
  ShapeChanged();
}

void MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices) {
  // BuildShape prefers a shared mesh, so one left here would hide the new triangles.
  sharedMesh_.reset();
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ShapeChanged();
}

void MeshCollider::set_convex(bool value) {
  convex_ = value;
  ShapeChanged();
}

ColliderShape MeshCollider::BuildShape() const {
  ColliderShape out;
  const Vector3 scale = transform().lossyScale();
  const std::vector<Vector3>& vertices = sharedMesh_ ? sharedMesh_->vertices : vertices_;
  if (vertices.empty()) return out;

  if (convex_) {
    auto hull = std::make_unique<btConvexHullShape>();
    // False puts off the bounding box, which is computed once after the last point instead of per
    // point.
    for (const Vector3& v : vertices) hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
    hull->recalcLocalAabb();
    out.shape = std::move(hull);
    return out;
  }

  // 32-bit indices: each triangle adds three vertices of its own, so 16-bit ones would run out
  // after 21,845 triangles.
  auto mesh = std::make_shared<btTriangleMesh>(true, false);
  const auto count = static_cast<long long>(vertices.size());
  int skipped = 0;
  auto add = [&](long long a, long long b, long long c) {
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      ++skipped;
      return;
    }
    mesh->addTriangle(ToBt(Vector3::Scale(vertices[a], scale)), ToBt(Vector3::Scale(vertices[b], scale)),
                      ToBt(Vector3::Scale(vertices[c], scale)), false);
  };
  // An incomplete triple at the end is dropped: 7 indices give two triangles.
  if (sharedMesh_) {
    for (const auto& sub : sharedMesh_->subMeshes)
      for (std::size_t i = 0; i + 2 < sub.size(); i += 3) add(sub[i], sub[i + 1], sub[i + 2]);
  } else {
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3)
      add(indices_[i], indices_[i + 1], indices_[i + 2]);
  }
  if (skipped > 0)
    Log::Error("{}: {} triangles name vertices that do not exist; they are left out", Describe(), skipped);
  if (mesh->getNumTriangles() == 0) return out;
  // The shape keeps a bare pointer to the mesh, hence out.data. Quantization is what
  // QuantizedTreeOf requires.
  auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true, true);
  // The ray walk finds the grid through the shape; both live as long as the triangles.
  auto data = std::make_shared<TriangleMeshData>(TriangleMeshData{mesh, MeshHeightGrid::Build(*mesh)});
  // Points into the heap block that out.data shares, so moving the shared_ptr leaves the address
  // valid.
  if (data->heights) shape->setUserPointer(&*data->heights);
  out.shape = std::move(shape);
  out.data = std::move(data);
  out.staticOnly = true;
  return out;
}

}  // namespace engine

BUSGAME_REFLECT(engine::MeshCollider) {
  using engine::MeshCollider;
  type.Base<engine::Collider>()
      .Property("sharedMesh", &MeshCollider::sharedMesh, &MeshCollider::set_sharedMesh)
      .Property("convex", &MeshCollider::convex, &MeshCollider::set_convex);
}
