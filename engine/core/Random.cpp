#include "engine/core/Random.h"

namespace engine {

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Drawn from the raw bits so the sequence is the same on every standard library.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  return static_cast<int>(a + static_cast<std::int64_t>(engine_() % span));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 reaches both 0 and 1.
  const std::uint64_t bits = engine_() >> 40;
  return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

}  // namespace engine
