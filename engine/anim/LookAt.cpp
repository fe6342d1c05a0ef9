/*
 * Rotates a bone in world space from its current aim direction towards a target, by a weighted and
 * capped part of the angle between them.
 */
#include "engine/anim/LookAt.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine {

float LookAt(Transform& bone, const Vector3& target, float weight, float maxDegrees, const Vector3& aim) {
  const Vector3 current = bone.rotation() * aim;
  const Vector3 wanted = target - bone.position();
  if (current.magnitude() < 1e-6f || wanted.magnitude() < 1e-6f) return 0.0f;
  const float full = Vector3::Angle(current, wanted);
  // With 120 degrees to go, weight 0.5 and a cap of 45, the turn is 45, and the slerp below uses
  // 45 / 120 = 0.375.
  const float turn = std::min(full * Mathf::Clamp01(weight), std::max(maxDegrees, 0.0f));
  if (turn <= 0.0f) return 0.0f;
  const Quaternion toward = Quaternion::FromToRotation(current, wanted);
  bone.set_rotation(Quaternion::SlerpUnclamped(Quaternion::identity(), toward, turn / full) * bone.rotation());
  return turn;
}

}  // namespace engine
