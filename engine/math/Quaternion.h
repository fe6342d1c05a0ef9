#pragma once
// A rotation as a unit quaternion (x, y, z, w) in the engine's left-handed space.
// A positive angle about an axis turns clockwise when looking along the axis: about +y it turns
// forward (+z) towards right (+x); about +x it turns forward down (-y).
// Euler angles (x, y, z) are pitch, yaw and roll, applied roll first, then pitch, then yaw.
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  /// Degrees; the same as AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  /// Angles that Euler() turns back into this rotation, each in [0, 360). At gimbal lock
  /// (pitch +-90) the roll is reported as 0 and the yaw carries the whole turn.
  Vector3 eulerAngles() const;

  /// Rotation by degrees about axis (which need not be normalized; a zero axis gives identity).
  static Quaternion AngleAxis(float degrees, const Vector3& axis);
  /// Degrees in [0, 360] and a unit axis; identity reports 0 about +x.
  void ToAngleAxis(float& degrees, Vector3& axis) const;

  /// The rotation whose forward is along forward and whose up is as close to up as possible.
  /// A zero forward gives identity; an up parallel to forward falls back to the shortest turn from
  /// +z onto forward.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
  /// The rotation that maps +x, +y, +z onto these orthonormal axes.
  static Quaternion FromAxes(const Vector3& right, const Vector3& up, const Vector3& forward);
  /// The shortest rotation turning direction from onto direction to.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  /// Turns from towards to by at most maxDegrees (a negative step turns away).
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

  /// Spherical interpolation along the shorter arc; t clamped to 0..1.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  /// Component interpolation along the shorter arc, normalized; cheaper than Slerp. t clamped.
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);

  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  /// Degrees between two rotations, 0..180.
  static float Angle(const Quaternion& a, const Quaternion& b) {
    const float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    return IsEqualUsingDot(dot) ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
  }
  static Quaternion Inverse(const Quaternion& q) {
    const float sqrLength = Dot(q, q);
    if (sqrLength < 1e-30f) return identity();
    const float f = 1.0f / sqrLength;
    return {-q.x * f, -q.y * f, -q.z * f, q.w * f};
  }
  /// A (near-)zero quaternion normalizes to identity.
  static Quaternion Normalize(const Quaternion& q) {
    const float length = std::sqrt(Dot(q, q));
    if (length < 1e-6f) return identity();
    return {q.x / length, q.y / length, q.z / length, q.w / length};
  }
  Quaternion normalized() const { return Normalize(*this); }
  /// Whether q is near enough unit length to stand for a rotation, as every pose the game
  /// records is: one far from it (zero above all) turns a body's transform to NaN.
  static bool IsRotation(const Quaternion& q) { return std::fabs(Dot(q, q) - 1.0f) <= 0.05f; }

  /// Rotations within about 0.16 degrees of each other compare equal, so float drift from
  /// chained products does not break equality. q and -q (the same rotation) do not.
  static constexpr bool IsEqualUsingDot(float dot) { return dot > 1.0f - 1e-6f; }
};

/// Applies b first, then a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
  const Vector3 axis{q.x, q.y, q.z};
  const Vector3 t = Vector3::Cross(axis, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(axis, t);
}

constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
  return Quaternion::IsEqualUsingDot(Quaternion::Dot(a, b));
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

}  // namespace engine
