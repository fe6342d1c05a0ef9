#pragma once
// Small helpers the collider shapes share.
#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace engine {

inline Vector3 AbsScale(const Transform& transform) {
  const Vector3 s = transform.lossyScale();
  return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

inline float MaxComponent(const Vector3& v) {
  return std::max({v.x, v.y, v.z});
}

}  // namespace engine
