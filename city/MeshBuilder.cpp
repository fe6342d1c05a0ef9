/*
 * Gathers triangles into parallel vertex arrays with one index list per sub-mesh. Quad, Box and
 * Append all end in Triangle, the one place that writes the arrays, so winding, normals and the
 * collision copy are settled there. Build then copies the result into a mesh and leaves the
 * builder unchanged.
 */
#include "city/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace city {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector2;
using engine::Vector3;

MeshBuilder::MeshBuilder(int subMeshCount)
    : subMeshes_(static_cast<std::size_t>(std::max(1, subMeshCount))) {}

int MeshBuilder::Slot(int subMesh) const {
  // An index out of range lands in the nearest slot instead of reading past the list; the
  // constructor's minimum of one slot keeps this range valid.
  return std::clamp(subMesh, 0, static_cast<int>(subMeshes_.size()) - 1);
}

void MeshBuilder::Triangle(int subMesh, const Vector3& a, const Vector3& b, const Vector3& c, Vector2 ua,
                           Vector2 ub, Vector2 uc, const Vector3& outward, bool solid, const Color& color) {
  // The cross product's length is twice the triangle's area, so it serves for both the degenerate
  // test and the normalising. Returning before anything is appended keeps the arrays in step.
  Vector3 normal = Vector3::Cross(b - a, c - a);
  const float length = normal.magnitude();
  if (length < 1e-8f) return;  // degenerate: nothing to see or hit
  normal = normal * (1.0f / length);
  // Swapping two corners turns the face round, and their UVs must move with them. For a (0,0,0), b
  // (1,0,0), c (0,0,1) the normal is (0,-1,0); with outward up the order becomes a, c, b and the
  // normal (0,1,0). A dot product of exactly 0 keeps the given order.
  const bool flip = Vector3::Dot(normal, outward) < 0.0f;
  const Vector3& second = flip ? c : b;
  const Vector3& third = flip ? b : c;
  const Vector2 secondUv = flip ? uc : ub;
  const Vector2 thirdUv = flip ? ub : uc;
  if (flip) normal = normal * -1.0f;

  auto& indices = subMeshes_[static_cast<std::size_t>(Slot(subMesh))];
  // Must be read before the insert: with 6 vertices stored, the new triangle uses indices 6, 7 and
  // 8.
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), {a, second, third});
  normals_.insert(normals_.end(), {normal, normal, normal});
  uv_.insert(uv_.end(), {ua, secondUv, thirdUv});
  colors_.insert(colors_.end(), {color, color, color});
  indices.insert(indices.end(), {base, base + 1, base + 2});

  if (solid) {
    // Counted separately, because triangles that are not solid leave the two vertex lists at
    // different lengths.
    const int cbase = static_cast<int>(collisionVertices_.size());
    collisionVertices_.insert(collisionVertices_.end(), {a, second, third});
    collisionIndices_.insert(collisionIndices_.end(), {cbase, cbase + 1, cbase + 2});
  }
}

void MeshBuilder::Quad(int subMesh, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                       const Vector3& p3, Vector2 u0, Vector2 u1, Vector2 u2, Vector2 u3,
                       const Vector3& outward, bool solid, const Color& color) {
  // Each half is oriented and given its normal on its own, so a bent quad shows a crease along
  // p0-p2, and a half without area drops out alone.
  Triangle(subMesh, p0, p1, p2, u0, u1, u2, outward, solid, color);
  Triangle(subMesh, p0, p2, p3, u0, u2, u3, outward, solid, color);
}

void MeshBuilder::Box(int subMesh, const Matrix4x4& pose, const Vector3& size, float uvMetres, bool solid,
                      const Color& color) {
  const Vector3 h = size * 0.5f;
  struct Face {
    Vector3 n, u, v;  // outward normal and the two in-face axes (u across, v up or along)
    float uSize, vSize;
  };
  // For size (2, 4, 6) the first face has its centre at (1, 0, 0) and reaches 3 each way along z
  // and 2 along y. Its texture sizes are 6 and 4, so uvMetres 2 gives 3 by 2 repeats.
  const Face faces[] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, size.z, size.y},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, size.z, size.y},
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, size.x, size.y}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, size.x, size.y},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, size.x, size.z},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, size.x, size.z},
  };
  for (const Face& f : faces) {
    const Vector3 centre = Vector3::Scale(f.n, h);
    const Vector3 du = Vector3::Scale(f.u, h);
    const Vector3 dv = Vector3::Scale(f.v, h);
    const float us = uvMetres > 0.0f ? f.uSize / uvMetres : 1.0f;
    const float vs = uvMetres > 0.0f ? f.vSize / uvMetres : 1.0f;
    const Vector3 p0 = pose.MultiplyPoint3x4(centre - du - dv);
    const Vector3 p1 = pose.MultiplyPoint3x4(centre + du - dv);
    const Vector3 p2 = pose.MultiplyPoint3x4(centre + du + dv);
    const Vector3 p3 = pose.MultiplyPoint3x4(centre - du + dv);
    // Triangle uses only the sign of a dot product with this, so a scaled pose need not leave it
    // at unit length.
    const Vector3 outward = pose.MultiplyVector(f.n);
    Quad(subMesh, p0, p1, p2, p3, {0, 0}, {us, 0}, {us, vs}, {0, vs}, outward, solid, color);
  }
}

void MeshBuilder::Append(int subMesh, const engine::Mesh& mesh, const Matrix4x4& pose, bool solid,
                         const Color& color) {
  // All sub-meshes of the source merge into the one target slot, and a leftover of fewer than
  // three indices is skipped.
  for (const auto& indices : mesh.subMeshes) {
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
      const Vector3 a = pose.MultiplyPoint3x4(mesh.vertices[indices[i]]);
      const Vector3 b = pose.MultiplyPoint3x4(mesh.vertices[indices[i + 1]]);
      const Vector3 c = pose.MultiplyPoint3x4(mesh.vertices[indices[i + 2]]);
      // The UV list is read only when it has an entry per vertex; otherwise each triangle gets the
      // same three fixed corners.
      const bool hasUv = mesh.uv.size() == mesh.vertices.size();
      const Vector2 ua = hasUv ? mesh.uv[indices[i]] : Vector2{0, 0};
      const Vector2 ub = hasUv ? mesh.uv[indices[i + 1]] : Vector2{1, 0};
      const Vector2 uc = hasUv ? mesh.uv[indices[i + 2]] : Vector2{0, 1};
      // The primitive's own winding is right (poses never mirror): keep the side it faces.
      Triangle(subMesh, a, b, c, ua, ub, uc, Vector3::Cross(b - a, c - a), solid, color);
    }
  }
}

std::shared_ptr<engine::Mesh> MeshBuilder::Build(std::string name) const {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = std::move(name);
  mesh->vertices = vertices_;
  mesh->normals = normals_;
  mesh->uv = uv_;
  // Colours are left out when all are pure white. A single tinted vertex brings in the whole list,
  // since it has to match the vertices one to one.
  const bool painted = std::any_of(colors_.begin(), colors_.end(), [](const Color& c) {
    return c.r != 1.0f || c.g != 1.0f || c.b != 1.0f || c.a != 1.0f;
  });
  if (painted) mesh->colors = colors_;
  mesh->subMeshes = subMeshes_;
  mesh->MarkChanged();
  return mesh;
}

}  // namespace city
