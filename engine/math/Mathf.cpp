#include "engine/math/Mathf.h"

#include <array>
#include <cstdint>

namespace engine::Mathf {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // A cheap Padé approximation of exp(-x), accurate for the small steps a frame takes.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot: landing on the target stops the spring. The velocity is set to 0 directly
  // rather than derived from the step, which would be 0/0 when deltaTime is 0.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = 0.0f;
  }
  return output;
}

namespace {

// A fixed shuffle of 0..255 (Fisher-Yates driven by a constant-seeded xorshift), doubled so that
// corner lookups never need to wrap.
constexpr std::array<std::uint8_t, 512> MakePermutation() {
  std::array<std::uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  std::uint32_t state = 0x9E3779B9u;
  for (int i = 255; i > 0; --i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const auto j = static_cast<std::size_t>(state % static_cast<std::uint32_t>(i + 1));
    const auto k = static_cast<std::size_t>(i);
    const std::uint8_t swap = table[k];
    table[k] = table[j];
    table[j] = swap;
  }
  std::array<std::uint8_t, 512> doubled{};
  for (std::size_t i = 0; i < 512; ++i) doubled[i] = table[i & 255u];
  return doubled;
}

constexpr std::array<std::uint8_t, 512> kPermutation = MakePermutation();

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float Gradient(std::uint8_t hash, float x, float y) {
  switch (hash & 7u) {
    case 0:
      return x + y;
    case 1:
      return -x + y;
    case 2:
      return x - y;
    case 3:
      return -x - y;
    case 4:
      return x;
    case 5:
      return -x;
    case 6:
      return y;
    default:
      return -y;
  }
}

}  // namespace

float PerlinNoise(float x, float y) {
  const float floorX = std::floor(x);
  const float floorY = std::floor(y);
  const auto cellX = static_cast<std::size_t>(static_cast<std::int64_t>(floorX) & 255);
  const auto cellY = static_cast<std::size_t>(static_cast<std::int64_t>(floorY) & 255);
  const float fx = x - floorX;
  const float fy = y - floorY;
  const float u = Fade(fx);
  const float v = Fade(fy);

  const std::size_t a = kPermutation[cellX] + cellY;
  const std::size_t b = kPermutation[cellX + 1] + cellY;
  const float bottom =
      LerpUnclamped(Gradient(kPermutation[a], fx, fy), Gradient(kPermutation[b], fx - 1.0f, fy), u);
  const float top = LerpUnclamped(Gradient(kPermutation[a + 1], fx, fy - 1.0f),
                                  Gradient(kPermutation[b + 1], fx - 1.0f, fy - 1.0f), u);
  const float noise = LerpUnclamped(bottom, top, v);  // about -1..1
  return Clamp01(0.5f + 0.5f * noise);
}

}  // namespace engine::Mathf
