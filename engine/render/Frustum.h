#pragma once
// The six planes of a view volume, taken from a view-projection matrix (OpenGL clip space), for
// culling boxes. Planes face inwards.
#include "engine/assets/Mesh.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Frustum {
  Vector4 planes[6];  // left, right, bottom, top, near, far: (normal, d), inside when n.p + d >= 0

  static Frustum FromMatrix(const Matrix4x4& viewProjection);
  bool Intersects(const Bounds& box) const;
  bool Contains(const Vector3& point) const;
};

}  // namespace engine
