#pragma once
// Scalar helpers with game-engine meaning. Angles are in degrees; rounding to whole numbers is to
// the nearest with halves to even, so 2.5 rounds to 2 and 3.5 to 4.
#include <cmath>
#include <limits>
#include <type_traits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
/// The smallest positive float (a denormal), not the machine epsilon: scripts compare against it as
/// "next to nothing", and Approximately scales it for its tolerance near zero.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

// The bounds are not deduced, so Clamp(speed, 0, 1) picks float from the value and Clamp(i, 0, 9)
// stays integral.
template <typename T>
requires std::is_arithmetic_v<T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

template <typename T>
requires std::is_arithmetic_v<T>
constexpr T Min(T a, std::type_identity_t<T> b) { return a < b ? a : b; }

template <typename T>
requires std::is_arithmetic_v<T>
constexpr T Max(T a, std::type_identity_t<T> b) { return a > b ? a : b; }

template <typename T>
requires std::is_arithmetic_v<T>
constexpr T Abs(T value) { return value < T(0) ? -value : value; }

/// 1 for zero and positive values, -1 for negative ones.
constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

/// Where value lies between a and b, clamped to 0..1; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

/// Wraps t into [0, length).
inline float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

/// Goes 0 -> length -> 0 as t grows by 2 * length.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - Abs(t - length);
}

/// The shortest signed turn from current to target, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

/// Interpolates along the shorter arc, so LerpAngle(350, 10, 0.5) is 360 (the same heading as 0).
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

constexpr float MoveTowards(float current, float target, float maxDelta) {
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

/// Equal within a relative 1e-6 for large values and a few denormals near zero, so values that
/// went through different float steps still compare equal.
inline bool Approximately(float a, float b) {
  return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

/// Hermite ease between from and to, t clamped to 0..1.
constexpr float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

/// A critically damped spring towards target that reaches it in about smoothTime seconds.
/// velocity carries the spring's state between calls; it is left at 0 when the step lands on
/// target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime) {
  return SmoothDamp(current, target, velocity, smoothTime, Infinity, deltaTime);
}

/// Nearest whole number, halves to even (independent of the floating-point rounding mode).
inline double Round(double value) {
  const double down = std::floor(value);
  const double fraction = value - down;
  if (fraction > 0.5) return down + 1.0;
  if (fraction < 0.5) return down;
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}
inline float Round(float value) { return static_cast<float>(Round(static_cast<double>(value))); }
inline int RoundToInt(float value) { return static_cast<int>(Round(static_cast<double>(value))); }
inline int FloorToInt(float value) { return static_cast<int>(std::floor(value)); }
inline int CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }
inline float Floor(float value) { return std::floor(value); }
inline float Ceil(float value) { return std::ceil(value); }

inline float Sqrt(float value) { return std::sqrt(value); }
inline float Sin(float radians) { return std::sin(radians); }
inline float Cos(float radians) { return std::cos(radians); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }
inline float Pow(float base, float exponent) { return std::pow(base, exponent); }

/// Deterministic 2D gradient noise in 0..1, smooth everywhere, repeating every 256 units.
float PerlinNoise(float x, float y);

}  // namespace engine::Mathf
