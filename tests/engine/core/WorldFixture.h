#pragma once
// A fresh world per test, stepped at 60 frames a second.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"

namespace engine::testing {

class WorldTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Step(kFrame);
  }
  // Runs frames until `seconds` of unscaled time have passed.
  void Run(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

  World world;
};

}  // namespace engine::testing
