/*
 * Converts rotations between quaternions, Euler angles, angle with axis, and orthonormal axes, and
 * blends between two of them. LookRotation builds axes for FromAxes, or falls back to
 * FromToRotation, which in turn uses AngleAxis for a half turn. Slerp and RotateTowards only
 * choose the t that SlerpUnclamped works with, and the blends normalize their result.
 */
#include "engine/math/Quaternion.h"

namespace engine {

namespace {

// Wraps degrees into [0, 360); float rounding can turn 359.99999 into 360, which wraps to 0.
float WrapDegrees(double degrees) {
  // fmod keeps the sign of its input, so -30 stays -30 and the next line makes it 330.
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  auto result = static_cast<float>(wrapped);
  if (result >= 360.0f || result == 0.0f) result = 0.0f;  // also clears -0
  return result;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  const double hx = static_cast<double>(x) * Mathf::Deg2Rad * 0.5;
  const double hy = static_cast<double>(y) * Mathf::Deg2Rad * 0.5;
  const double hz = static_cast<double>(z) * Mathf::Deg2Rad * 0.5;
  const double sx = std::sin(hx), cx = std::cos(hx);
  const double sy = std::sin(hy), cy = std::cos(hy);
  const double sz = std::sin(hz), cz = std::cos(hz);
  // Expanded qy * qx * qz.
  return {static_cast<float>(cy * sx * cz + sy * cx * sz),
          static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz),
          static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::eulerAngles() const {
  const Quaternion q = normalized();
  const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
  // The rotation matrix of yaw * pitch * roll has m12 = -sin(pitch), m02/m22 = tan(yaw) and
  // m10/m11 = tan(roll) as long as cos(pitch) is not 0.
  const double m12 = 2.0 * (qy * qz - qx * qw);
  // Rounding can push the sine just past 1, where asin would give NaN.
  const double sinPitch = Mathf::Clamp(-m12, -1.0, 1.0);
  const double pitch = std::asin(sinPitch);
  double yaw = 0.0;
  double roll = 0.0;
  // Beyond about 89.92 degrees of pitch, both atan2 calls would work on values near 0 and return
  // mostly rounding noise.
  if (std::abs(sinPitch) < 0.999999) {
    const double m02 = 2.0 * (qx * qz + qy * qw);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    const double m10 = 2.0 * (qx * qy + qz * qw);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    // Gimbal lock: yaw and roll turn about the same axis, so put it all in yaw. With roll 0 the
    // matrix's first column is (cos yaw, 0, -sin yaw).
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m20 = 2.0 * (qx * qz - qy * qw);
    yaw = std::atan2(-m20, m00);
  }
  constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
  return {WrapDegrees(pitch * kToDegrees), WrapDegrees(yaw * kToDegrees),
          WrapDegrees(roll * kToDegrees)};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  const Vector3 unit = Vector3::Normalize(axis);
  if (unit == Vector3::zero()) return identity();
  const double half = static_cast<double>(degrees) * Mathf::Deg2Rad * 0.5;
  const auto s = static_cast<float>(std::sin(half));
  return {unit.x * s, unit.y * s, unit.z * s, static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
  const Quaternion q = normalized();
  const float w = Mathf::Clamp(q.w, -1.0f, 1.0f);
  degrees = 2.0f * std::acos(w) * Mathf::Rad2Deg;
  const float s = std::sqrt(Mathf::Max(0.0f, 1.0f - w * w));
  // s is the sine of half the angle; near 0 there is no axis to divide out. w = -1 lands here too,
  // so a full turn reports 0 rather than 360.
  if (s < 1e-6f) {
    degrees = 0.0f;
    axis = Vector3::right();
    return;
  }
  axis = Vector3{q.x / s, q.y / s, q.z / s};
}

Quaternion Quaternion::FromAxes(const Vector3& right, const Vector3& up, const Vector3& forward) {
  // Shepperd's method: pivot on the largest of w, x, y, z to keep the square root well away from 0.
  const float m00 = right.x, m11 = up.y, m22 = forward.z;
  // For a unit q the trace is 4 * w * w - 1, so s in the first branch is 4 * w, and up.z -
  // forward.y is 4 * x * w, which leaves x after the division. Identity axes give trace 3, s = 4
  // and w = 1. The other branches do the same with s as four times x, y or z.
  const float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(up.z - forward.y) / s, (forward.x - right.z) / s, (right.y - up.x) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (up.x + right.y) / s, (forward.x + right.z) / s, (up.z - forward.y) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(up.x + right.y) / s, 0.25f * s, (forward.y + up.z) / s, (forward.x - right.z) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(forward.x + right.z) / s, (forward.y + up.z) / s, 0.25f * s, (right.y - up.x) / s};
  }
  return q.normalized();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = Vector3::Normalize(forward);
  if (f == Vector3::zero()) return identity();
  const Vector3 r = Vector3::Cross(up, f);
  // With up parallel to f, or zero, the cross product gives no right axis to build on.
  if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
  const Vector3 right = Vector3::Normalize(r);
  // f and right are perpendicular unit vectors, so their cross product already has unit length. It
  // replaces the given up, which may lean towards f.
  return FromAxes(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = Vector3::Normalize(from);
  const Vector3 b = Vector3::Normalize(to);
  if (a == Vector3::zero() || b == Vector3::zero()) return identity();
  const float dot = Vector3::Dot(a, b);
  // Here the cross product and 1 + dot both approach 0, so the general formula below would have no
  // axis left.
  if (dot < -0.999999f) {
    // Opposite directions: half a turn about any axis at right angles to from.
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  // For an angle A the cross product has length sin A and w is 1 + cos A, the ratio tan(A / 2)
  // that a half-angle quaternion needs. Turning +z onto +x gives (0, 1, 0, 1), normalized to 90
  // degrees about +y.
  return Quaternion{c.x, c.y, c.z, 1.0f + dot}.normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegrees) {
  const float angle = Angle(from, to);
  // Angle returns exactly 0 for nearly equal rotations. Returning early avoids dividing by it, and
  // snaps to the target even when maxDegrees is 0.
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float cosine = Dot(a, b);
  Quaternion end = b;
  if (cosine < 0.0f) {  // q and -q are the same rotation; take the shorter way round
    cosine = -cosine;
    end = {-b.x, -b.y, -b.z, -b.w};
  }
  float wa = 1.0f - t;
  float wb = t;
  // Rotations less than about 3.6 degrees apart keep the linear weights, because the sine to
  // divide by gets close to 0. At 90 degrees apart and t = 0.5, both weights are 0.3827 / 0.7071 =
  // 0.541.
  if (cosine < 0.9995f) {
    const float angle = std::acos(cosine);
    const float invSin = 1.0f / std::sin(angle);
    wa = std::sin((1.0f - t) * angle) * invSin;
    wb = std::sin(t * angle) * invSin;
  }
  return Quaternion{a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb,
                    a.w * wa + end.w * wb}
      .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  // Flipping the weight of b has the same effect as negating end in SlerpUnclamped. Without it,
  // quaternions of opposite sign would blend the long way round or cancel out.
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  const float wa = 1.0f - t;
  const float wb = t * sign;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                    a.w * wa + b.w * wb}
      .normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

}  // namespace engine
