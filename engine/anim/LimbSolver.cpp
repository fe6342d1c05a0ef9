#include "engine/anim/LimbSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine {

namespace {

constexpr float kTiny = 1e-5f;

// A unit vector across `axis`: the hint's part across it, else the current bend, else any.
Vector3 BendDirection(const Vector3& axis, const Vector3& hint, const Vector3& currentBend) {
  for (const Vector3& candidate : {hint, currentBend, Vector3::up(), Vector3::right()}) {
    const Vector3 across = Vector3::ProjectOnPlane(candidate, axis);
    if (across.magnitude() > kTiny) return across.normalized();
  }
  return Vector3::forward();
}

// Turns `bone` (world rotation) so that the direction from it to `from` comes to point at `to`.
void Aim(Transform& bone, const Vector3& from, const Vector3& to) {
  const Vector3 pivot = bone.position();
  const Vector3 a = from - pivot, b = to - pivot;
  if (a.magnitude() < kTiny || b.magnitude() < kTiny) return;
  bone.set_rotation(Quaternion::FromToRotation(a, b) * bone.rotation());
}

}  // namespace

float SolveLimb(Transform& upper, Transform& lower, const Transform& end, const Vector3& target,
                const Vector3& hint, float weight) {
  weight = Mathf::Clamp01(weight);
  const Vector3 root = upper.position();
  const Vector3 goal = Vector3::Lerp(end.position(), target, weight);
  const float upperLength = Vector3::Distance(root, lower.position());
  const float lowerLength = Vector3::Distance(lower.position(), end.position());
  const Vector3 reach = goal - root;
  const float distance = reach.magnitude();
  if (upperLength < kTiny || lowerLength < kTiny || distance < kTiny) return Vector3::Distance(end.position(), target);

  // Keep the reach inside what the two bones can span, so the triangle exists.
  const float span = Mathf::Clamp(distance, std::fabs(upperLength - lowerLength) + kTiny,
                                  (upperLength + lowerLength) * (1.0f - 1e-6f));
  const Vector3 axis = reach / distance;
  const float cosRoot = Mathf::Clamp(
      (upperLength * upperLength + span * span - lowerLength * lowerLength) / (2.0f * upperLength * span), -1.0f, 1.0f);
  const float sinRoot = std::sqrt(std::max(0.0f, 1.0f - cosRoot * cosRoot));
  const Vector3 bend = BendDirection(axis, hint, lower.position() - root);
  const Vector3 middle = root + (axis * cosRoot + bend * sinRoot) * upperLength;

  Aim(upper, lower.position(), middle);
  Aim(lower, end.position(), root + axis * span);
  return Vector3::Distance(end.position(), target);
}

}  // namespace engine
