/*
 * Extracts planes from a matrix and tests boxes and points against them. Both tests rely on
 * FromMatrix making the normals point inwards.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
  // Gribb and Hartmann: each clip inequality -w <= x <= w (and y, z) is a plane in world space.
  const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
  Frustum f;
  f.planes[0] = r3 + r0;
  f.planes[1] = r3 - r0;
  f.planes[2] = r3 + r1;
  f.planes[3] = r3 - r1;
  f.planes[4] = r3 + r2;
  f.planes[5] = r3 - r2;
  for (Vector4& p : f.planes) {
    const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    // Scaling to unit normals turns n.p + d into a true distance; a plane with almost no normal is
    // left unscaled to avoid dividing by zero.
    if (length > 1e-12f) p = p / length;
  }
  return f;
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const Vector4& p : planes) {
    // The box's half-width along the normal: (0.6, 0.8, 0) with extents (1, 2, 3) gives 2.2, so a
    // centre 2 behind the plane still passes.
    const float reach =
        std::fabs(p.x) * box.extents.x + std::fabs(p.y) * box.extents.y + std::fabs(p.z) * box.extents.z;
    const float distance = p.x * box.center.x + p.y * box.center.y + p.z * box.center.z + p.w;
    if (distance + reach < 0.0f) return false;
  }
  // May also accept a box just outside a corner of the volume, which no single plane rejects.
  return true;
}

bool Frustum::Contains(const Vector3& q) const {
  for (const Vector4& p : planes)
    if (p.x * q.x + p.y * q.y + p.z * q.z + p.w < 0.0f) return false;
  return true;
}

}  // namespace engine
