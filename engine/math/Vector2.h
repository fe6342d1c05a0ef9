/*
 * Two-float arithmetic on plain values: the named operations are static functions that return new
 * vectors, while the compound operators change the object they are called on. Lengths all come
 * from sqrMagnitude, and comparisons stay on squares where that spares a root. Lerp clamps t and
 * hands over to LerpUnclamped, and SignedAngle takes its size from Angle and adds the sign.
 */
#pragma once
// A 2D vector (screen and UI space: x right, y up). Equality is exact.
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

// An aggregate without constructors: the braced returns below fill the fields by position, so x
// must stay declared before y.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 one() { return {1.0f, 1.0f}; }
  static constexpr Vector2 up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 right() { return {1.0f, 0.0f}; }

  /// Index 0 is x; any other index reads y, so a bad index never leaves the vector.
  constexpr float& operator[](int i) { return i == 0 ? x : y; }
  constexpr float operator[](int i) const { return i == 0 ? x : y; }

  constexpr float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector2 normalized() const { return Normalize(*this); }

  constexpr Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr Vector2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vector2 Min(Vector2 a, Vector2 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  static constexpr Vector2 Max(Vector2 a, Vector2 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }
  /// The vector turned 90 degrees counter-clockwise.
  static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }

  /// Vectors shorter than 1e-5 normalize to zero rather than to noise.
  static Vector2 Normalize(Vector2 v) {
    // A NaN component makes m NaN, which fails the comparison below and so also gives zero.
    const float m = v.magnitude();
    return m > 1e-5f ? Vector2{v.x / m, v.y / m} : zero();
  }
  static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.magnitude(); }
  /// Unsigned angle in degrees, 0 when either vector is (almost) zero.
  static float Angle(Vector2 from, Vector2 to) {
    // One root of the product stands for both lengths: (3,4) and (4,3) give sqrt(25 * 25) = 25.
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1 for parallel vectors, where acos would return
    // NaN; hence the clamp.
    return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  /// Positive when to is counter-clockwise from from.
  static float SignedAngle(Vector2 from, Vector2 to) {
    // The sign is that of the 2D cross product: (1,0) to (0,1) gives 1 * 1 - 0 * 0 = 1, so +90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
  }
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 delta{target.x - current.x, target.y - current.y};
    const float sqrDistance = delta.sqrMagnitude();
    // The zero test also keeps the division below from dividing by zero. The sign test is needed
    // because squaring hides a negative step: -5 towards a target 5 away would otherwise count as
    // arrival, but it moves 5 away from the target instead.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
      return target;
    }
    // Fraction of the way to go: from (0,0) to (3,4) with a step of 2 it is 2 / 5 = 0.4, giving
    // (1.2, 1.6).
    const float step = maxDistanceDelta / std::sqrt(sqrDistance);
    return {current.x + delta.x * step, current.y + delta.y * step};
  }
  static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    if (v.sqrMagnitude() <= maxLength * maxLength) return v;
    const Vector2 n = Normalize(v);
    return {n.x * maxLength, n.y * maxLength};
  }
  static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
    // Expects a unit normal, as nothing divides by its length: (1,-1) on (0,1) gives f = 2 and the
    // result (1,1).
    const float f = -2.0f * Dot(normal, direction);
    return {f * normal.x + direction.x, f * normal.y + direction.y};
  }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 v) { return {-v.x, -v.y}; }
constexpr Vector2 operator*(Vector2 v, float s) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator*(float s, Vector2 v) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator/(Vector2 v, float s) { return {v.x / s, v.y / s}; }
constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

}  // namespace engine
