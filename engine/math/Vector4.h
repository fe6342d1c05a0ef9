/*
 * Four-float arithmetic in which w is treated like the other components: lengths, dot products,
 * interpolation and the operators all include it. Values enter from 3D through ToVector4, where
 * the caller chooses w, and leave through ToVector3. No compound assignment operators are defined,
 * so results are built as new values, though operator[] on a non-const vector gives a writable
 * component.
 */
#pragma once
// A 4D vector: homogeneous points and matrix rows/columns. Equality is exact.
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

  /// 0..2 are x, y, z; any other index reads w, so a bad index never leaves the vector.
  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

  // Counts w too, so a homogeneous point (3,4,0,1) has 26 here, not 25.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector4 normalized() const { return Normalize(*this); }

  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  static Vector4 Normalize(const Vector4& v) {
    // Scales all four components to unit 4D length, which is not a perspective divide: (0,0,3,4)
    // becomes (0,0,0.6,0.8). Lengths up to 1e-5, and NaN, give zero.
    const float m = v.magnitude();
    return m > 1e-5f ? Vector4{v.x / m, v.y / m, v.z / m, v.w / m} : zero();
  }
  static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
            a.w + (b.w - a.w) * t};
  }
  // Clamping t stops extrapolation, but at t = 1 the result is a + (b - a), which rounding can
  // leave slightly off b.
  static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
};

// Adding w as well keeps homogeneous meaning: a point (w = 1) plus a direction (w = 0) stays a
// point, and the difference of two points is a direction.
constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(const Vector4& v) { return {-v.x, -v.y, -v.z, -v.w}; }
constexpr Vector4 operator*(const Vector4& v, float s) {
  return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, const Vector4& v) { return v * s; }
constexpr Vector4 operator/(const Vector4& v, float s) {
  return {v.x / s, v.y / s, v.z / s, v.w / s};
}
constexpr bool operator==(const Vector4& a, const Vector4& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

// Use w = 1 for a point, which a matrix's translation then moves, and w = 0 for a direction, which
// it leaves out.
constexpr Vector4 ToVector4(const Vector3& v, float w) { return {v.x, v.y, v.z, w}; }
/// Drops w (no perspective divide).
constexpr Vector3 ToVector3(const Vector4& v) { return {v.x, v.y, v.z}; }

}  // namespace engine
