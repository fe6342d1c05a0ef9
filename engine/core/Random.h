#pragma once
// The world's one seedable random generator.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5eed) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  // a .. b-1; a when the range is empty.
  int Range(int a, int b);
  // a .. b inclusive.
  float Range(float a, float b);
  // 0 .. 1 inclusive.
  float Value();

 private:
  std::mt19937_64 engine_;
};

}  // namespace engine
