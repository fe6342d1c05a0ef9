#pragma once
// Geometry shared by renderers: vertex streams, one index list per sub-mesh (one material each)
// and local bounds. Renderers upload a mesh again when its version changes, so code that edits a
// dynamic mesh (skidmarks, particles, text) calls MarkChanged() once after its edits.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// An axis-aligned box by centre and half size.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  // Corner k of 0..7: bit 0 picks the high x, bit 1 the high y, bit 2 the high z.
  Vector3 Corner(int k) const {
    const Vector3 lo = min(), hi = max();
    return {k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z};
  }
  static Bounds MinMax(const Vector3& lo, const Vector3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  void Encapsulate(const Vector3& point);
  void Encapsulate(const Bounds& other);
  bool Contains(const Vector3& point) const;
  // Squared distance from the point to the nearest point of the box (0 inside); squared so callers
  // comparing against a radius skip the square root.
  float SqrDistance(const Vector3& point) const;
  // The box around this one after `matrix` (an affine transform) moves it.
  Bounds Transformed(const Matrix4x4& matrix) const;
};

class Mesh : public std::enable_shared_from_this<Mesh> {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;  // empty, or one per vertex
  std::vector<Vector2> uv;       // empty, or one per vertex
  std::vector<Color> colors;     // empty (white), or one per vertex
  // Triangle lists; sub-mesh i is drawn with the renderer's material i.
  std::vector<std::vector<std::uint32_t>> subMeshes;
  // A dynamic mesh is rewritten often; the renderer streams it instead of keeping it resident.
  bool dynamic = false;

  std::size_t subMeshCount() const { return subMeshes.size(); }
  // All triangles of sub-mesh 0 (made if missing).
  std::vector<std::uint32_t>& triangles();
  void SetTriangles(std::vector<std::uint32_t> indices, std::size_t subMesh = 0);

  const Bounds& bounds() const { return bounds_; }
  void set_bounds(const Bounds& b) { bounds_ = b; }
  void RecalculateBounds();
  // Smooth normals: each vertex gets the area-weighted mean of its triangles' normals.
  void RecalculateNormals();
  void Clear();

  // Counts edits; a renderer re-uploads when the number it last saw differs.
  std::uint64_t version() const { return version_; }
  // Recomputes the bounds and bumps the version.
  void MarkChanged();
  // Bumps the version only (the caller keeps the bounds right itself).
  void MarkChangedKeepBounds() { ++version_; }

  // Index errors are logged and fixed rather than drawn: returns false when some index was out
  // of range (those triangles are dropped) or a stream length differs from the vertex count.
  bool Validate();

 private:
  Bounds bounds_;
  std::uint64_t version_ = 1;
};

}  // namespace engine
