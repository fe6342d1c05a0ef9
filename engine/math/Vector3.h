/*
 * Three-float arithmetic for positions, directions and scales, built like Vector2 from static
 * functions that return new values and compound operators that change their object. Dot, Cross and
 * sqrMagnitude are the base of the angle, projection and reflection functions. Slerp and the full
 * SmoothDamp are only declared in the class, while the rest is inline and largely constexpr.
 * SmoothDamp is the one operation that carries state between calls, through the velocity its
 * caller passes in.
 */
#pragma once
// A 3D vector in the engine's left-handed space: x right, y up, z forward. Equality is exact.
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

// An aggregate without constructors: braced initialisers here and in the operators fill x, y, z by
// position, so reordering the fields would silently swap components.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

  /// 0 is x, 1 is y; any other index reads z, so a bad index never leaves the vector.
  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector3 normalized() const { return Normalize(*this); }

  constexpr Vector3& operator+=(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(const Vector3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr Vector3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }

  static constexpr float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
  }
  /// The usual component formula; in this left-handed space Cross(up, forward) == right.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  // Works per component, so the result may equal neither input: (1,5,0) and (3,2,4) give (1,2,0).
  // Min and Max together thus give the corners of the box around two points.
  static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }

  /// Vectors shorter than 1e-5 normalize to zero rather than to noise.
  static Vector3 Normalize(const Vector3& v) {
    // With a NaN component m is NaN, the comparison fails and the result is zero rather than NaN.
    const float m = v.magnitude();
    return m > 1e-5f ? Vector3{v.x / m, v.y / m, v.z / m} : zero();
  }
  static float Distance(const Vector3& a, const Vector3& b) {
    return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.magnitude();
  }
  /// Unsigned angle in degrees, 0 when either vector is (almost) zero.
  static float Angle(const Vector3& from, const Vector3& to) {
    // The product of the squared lengths needs a single root. The test below applies to the
    // product of both lengths, so two short vectors can fall under it together although neither is
    // zero.
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // For parallel vectors rounding can give a cosine slightly beyond 1 or -1; without the clamp
    // acos would return NaN.
    return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  /// Angle in degrees, positive when turning from -> to is a positive rotation about axis
  /// (for axis up: clockwise seen from above, forward towards right).
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The axis only picks the sign; the size is the full angle between the vectors, not the angle
    // seen along the axis. For forward to right about up, Cross gives (0,1,0), its dot with up is
    // 1, and the result is +90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
  }
  // A t outside 0..1 extrapolates along the line: from x = 0 to x = 10, t = 1.5 gives 15.
  static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target,
                             float maxDistanceDelta) {
    const Vector3 delta{target.x - current.x, target.y - current.y, target.z - current.z};
    const float sqrDistance = delta.sqrMagnitude();
    // Coinciding points return early, before the division by the distance below. A negative
    // maxDistanceDelta skips the arrival test, since its square would look like a positive reach,
    // and then moves current away from target.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
      return target;
    }
    const float step = maxDistanceDelta / std::sqrt(sqrDistance);
    return {current.x + delta.x * step, current.y + delta.y * step, current.z + delta.z * step};
  }
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    // Comparing squares spares the root for vectors already short enough, which come back
    // unchanged bit for bit.
    if (v.sqrMagnitude() <= maxLength * maxLength) return v;
    const Vector3 n = Normalize(v);
    return {n.x * maxLength, n.y * maxLength, n.z * maxLength};
  }
  /// Zero when onNormal is zero.
  static constexpr Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    // The limit is on the squared length, so it catches normals shorter than roughly 3e-8.
    if (sqrLength < 1e-15f) return zero();
    // Dividing by the squared length means onNormal need not be a unit vector: (3,4,0) on (2,0,0)
    // gives f = 6 / 4 = 1.5 and the result (3,0,0).
    const float f = Dot(v, onNormal) / sqrLength;
    return {onNormal.x * f, onNormal.y * f, onNormal.z * f};
  }
  static constexpr Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    // Removes the part along the normal. A zero normal projects to zero, so v then comes back
    // unchanged.
    const Vector3 p = Project(v, planeNormal);
    return {v.x - p.x, v.y - p.y, v.z - p.z};
  }
  static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
    // Unlike Project, this needs a unit normal: a normal of length 2 would scale the correction by
    // 4.
    const float f = -2.0f * Dot(normal, direction);
    return {f * normal.x + direction.x, f * normal.y + direction.y, f * normal.z + direction.z};
  }
  /// Turns a towards b along the arc while interpolating the length; t clamped to 0..1.
  static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
  // Direction and length are interpolated separately: (2,0,0) to (0,4,0) at t = 0.5 turns 45
  // degrees and has length 3. Nearly zero inputs fall back to a straight lerp, and for exactly
  // opposite ones, which define no plane, some perpendicular is chosen to turn through.
  static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
  /// A critically damped spring as Mathf::SmoothDamp; maxSpeed limits the vector's speed.
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime);
  // velocity is both input and output, so the caller must keep it from one step to the next and
  // use a separate one for each value being smoothed. An infinite maxSpeed makes the distance
  // limit infinite, so the change is not shortened.
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float deltaTime) {
    return SmoothDamp(current, target, velocity, smoothTime, Mathf::Infinity, deltaTime);
  }
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3 operator*(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator*(float s, const Vector3& v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator/(const Vector3& v, float s) { return {v.x / s, v.y / s, v.z / s}; }
// By the rules of float comparison 0 equals -0, and a vector holding NaN is unequal even to
// itself.
constexpr bool operator==(const Vector3& a, const Vector3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

/// Drops z.
constexpr Vector2 ToVector2(const Vector3& v) { return {v.x, v.y}; }
constexpr Vector3 ToVector3(Vector2 v, float z = 0.0f) { return {v.x, v.y, z}; }

}  // namespace engine
