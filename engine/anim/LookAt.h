#pragma once
// Turns one bone (a head, an eye) so that its aim axis points at a world point, by a share of
// the way and never more than a largest angle from the pose it had: a head turns into a bend
// without ever looking over its shoulder.
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace engine {

// `aim` is the bone's local axis that should point at `target` (forward by default). `weight`
// 0..1 is the share of the turn; `maxDegrees` caps the turn. Returns the angle turned, degrees.
float LookAt(Transform& bone, const Vector3& target, float weight = 1.0f, float maxDegrees = 90.0f,
             const Vector3& aim = Vector3::forward());

}  // namespace engine
