/*
 * Keeps a mesh's derived data in step with its vertices and indices, and does the box arithmetic
 * behind its bounds. Bounds and normals are recomputed on request, not on each edit: code fills
 * the streams, calls RecalculateNormals if it needs them, then MarkChanged, which refreshes the
 * box and bumps the version.
 */
#include "engine/assets/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void Bounds::Encapsulate(const Vector3& point) {
  *this = MinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  *this = MinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}

bool Bounds::Contains(const Vector3& p) const {
  const Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

float Bounds::SqrDistance(const Vector3& p) const {
  const Vector3 lo = min(), hi = max();
  // At most one of the two differences is positive: for a side from -1 to 1 and p.x = 3, max(-4,
  // 0, 2) gives 2.
  const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
  const float dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
  const float dz = std::max({lo.z - p.z, 0.0f, p.z - hi.z});
  return dx * dx + dy * dy + dz * dz;
}

Bounds Bounds::Transformed(const Matrix4x4& m) const {
  // Arvo's method: the new half size is the absolute upper 3x3 applied to the old one.
  const Vector3 c = m.MultiplyPoint3x4(center);
  Vector3 e;
  // A half size of 1 on each axis turned 45 degrees about y gets x = 0.707 + 0.707 = 1.414;
  // without fabs the terms could cancel and shrink the box.
  for (int row = 0; row < 3; ++row)
    e[row] = std::fabs(m(row, 0)) * extents.x + std::fabs(m(row, 1)) * extents.y +
             std::fabs(m(row, 2)) * extents.z;
  return {c, e};
}

// The reference goes stale if subMeshes later reallocates, for instance when SetTriangles adds a
// sub-mesh.
std::vector<std::uint32_t>& Mesh::triangles() {
  if (subMeshes.empty()) subMeshes.emplace_back();
  return subMeshes[0];
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, std::size_t subMesh) {
  // Index 2 on an empty mesh also makes empty lists 0 and 1.
  if (subMeshes.size() <= subMesh) subMeshes.resize(subMesh + 1);
  subMeshes[subMesh] = std::move(indices);
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  Vector3 lo = vertices[0], hi = vertices[0];
  for (const Vector3& v : vertices) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds_ = Bounds::MinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3::zero());
  for (const auto& list : subMeshes) {
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
      const std::uint32_t a = list[i], b = list[i + 1], c = list[i + 2];
      if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
      // Clockwise front faces (left-handed space): Cross(b - a, c - a) points out.
      const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
      // The cross product is twice the triangle's area long, so adding it unnormalised gives
      // larger triangles more weight.
      normals[a] += n;
      normals[b] += n;
      normals[c] += n;
    }
  }
  for (Vector3& n : normals) n = Vector3::Normalize(n);
}

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  uv.clear();
  colors.clear();
  // The lists are emptied but kept, so sub-mesh numbers still match the renderer's materials.
  for (auto& list : subMeshes) list.clear();
  bounds_ = {};
  ++version_;
}

void Mesh::MarkChanged() {
  RecalculateBounds();
  ++version_;
}

bool Mesh::Validate() {
  bool ok = true;
  const std::size_t n = vertices.size();
  auto fixStream = [&](auto& stream, const char* what) {
    if (!stream.empty() && stream.size() != n) {
      Log::Error("mesh '{}': {} has {} entries for {} vertices; dropped", name, what, stream.size(), n);
      stream.clear();
      ok = false;
    }
  };
  fixStream(normals, "normals");
  fixStream(uv, "uv");
  fixStream(colors, "colors");
  for (auto& list : subMeshes) {
    if (list.size() % 3 != 0) {
      Log::Error("mesh '{}': an index list of {} is not whole triangles", name, list.size());
      list.resize(list.size() - list.size() % 3);
      ok = false;
    }
    // Compacts in place: out never passes i, so no unread index is overwritten.
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); i += 3) {
      if (list[i] < n && list[i + 1] < n && list[i + 2] < n) {
        list[out++] = list[i];
        list[out++] = list[i + 1];
        list[out++] = list[i + 2];
      }
    }
    if (out != list.size()) {
      Log::Error("mesh '{}': {} triangles index past {} vertices; dropped", name, (list.size() - out) / 3, n);
      list.resize(out);
      ok = false;
    }
  }
  return ok;
}

}  // namespace engine
