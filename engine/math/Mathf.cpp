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

// The reference gradient-noise permutation of 0..255. The AI drivers' wander and throttle waver
// are tuned to (and their race results depend on) exactly this table.
constexpr std::array<std::uint8_t, 256> kTable = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The table doubled, so that corner lookups (up to 255 + 255 + 1) never need to wrap.
constexpr std::array<std::uint8_t, 512> MakePermutation() {
  std::array<std::uint8_t, 512> doubled{};
  for (std::size_t i = 0; i < 512; ++i) doubled[i] = kTable[i & 255u];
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
