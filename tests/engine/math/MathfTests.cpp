/*
 * Pins the scalar helpers at the inputs where they are easiest to get wrong: angles across zero,
 * equal interpolation ends, negative wrapping, exact halves and zero time steps. Most tests walk a
 * table and stream the inputs into the failure message, so a failing row can be identified. The
 * damping test instead carries a value and its velocity from frame to frame, and the noise test
 * samples a long path through the plane.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// One table row shared by the angle tests; DeltaAngle takes no t, so its rows leave that at 0.
struct Scalar3Case {
  float a, b, t, expected;
};

TEST(MathfAngles, DeltaAngleIsTheShortestSignedTurn) {
  // The difference loses its whole turns first: 45 + 720 leaves 45. A half turn could go either
  // way and is reported as +180, even from 0 to -180.
  const Scalar3Case cases[] = {{10, 30, 0, 20},  {350, 10, 0, 20},  {10, 350, 0, -20},
                               {0, 180, 0, 180}, {180, 0, 0, 180},  {0, -180, 0, 180},
                               {0, 540, 0, 180}, {-720, 45, 0, 45}, {90, 90, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4) << c.a << " -> " << c.b;
  }
}

TEST(MathfAngles, LerpAngleCrossesZeroTheShortWay) {
  // The result is a plus the clamped t times the shortest turn, and it is not wrapped back below
  // 360: 350 + 0.5 * 20 = 360. From 0 to 270 the short turn is -90, so halfway is -45.
  const Scalar3Case cases[] = {{350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 90, 0.5f, 45},
                               {350, 10, 2.0f, 370}, {350, 10, -1, 350}, {0, 270, 0.5f, -45}};
  for (const auto& c : cases) {
    EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, c.t), c.expected, 1e-4)
        << c.a << " " << c.b << " " << c.t;
  }
}

TEST(MathfAngles, MoveTowardsAngleStepsAcrossZero) {
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 20, 10), 360, 1e-4);
  // Only 5 degrees remain, less than the step of 10, so the target itself comes back.
  EXPECT_EQ(Mathf::MoveTowardsAngle(350, 355, 10), 355);
}

TEST(MathfInterpolation, LerpClampsAndInverseLerpHandlesEqualEnds) {
  EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
  EXPECT_EQ(Mathf::Lerp(0, 10, -1), 0);
  EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
  // Equal ends would divide by zero; the agreed answer is 0.
  EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0);
  EXPECT_EQ(Mathf::InverseLerp(0, 10, 5), 0.5f);
  // Ends may descend: (2.5 - 10) / (0 - 10) = 0.75.
  EXPECT_EQ(Mathf::InverseLerp(10, 0, 2.5f), 0.75f);
  EXPECT_EQ(Mathf::InverseLerp(0, 10, 20), 1);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, 2), 10);
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
  EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
}

TEST(MathfWrapping, RepeatAndPingPong) {
  struct Case {
    float t, length, repeat, pingPong;
  };
  // Repeat subtracts whole lengths rounded down, so -3.5 becomes -3.5 + 6 = 2.5 and a full length
  // becomes 0. PingPong folds a period of twice the length, so 4 comes back down to 2.
  const Case cases[] = {{0, 3, 0, 0},  {1, 3, 1, 1},           {3, 3, 0, 3}, {4, 3, 1, 2},
                        {-1, 3, 2, 1}, {-3.5f, 3, 2.5f, 2.5f}, {7, 3, 1, 1}, {5.5f, 3, 2.5f, 0.5f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5) << c.t;
    EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5) << c.t;
  }
}

TEST(MathfRounding, HalvesGoToEven) {
  // Floats near a million are 0.0625 apart, so 1e6f + 0.5f is a true half and goes to the even
  // 1000000.
  const std::pair<float, int> cases[] = {
      {2.5f, 2},   {3.5f, 4}, {-2.5f, -2}, {0.5f, 0},   {1.5f, 2}, {-0.5f, 0},
      {-1.5f, -2}, {2.4f, 2}, {2.6f, 3},   {-2.6f, -3}, {0, 0},    {1e6f + 0.5f, 1000000}};
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(Mathf::RoundToInt(value), expected) << value;
    EXPECT_EQ(Mathf::Round(value), static_cast<float>(expected)) << value;
  }
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
}

TEST(MathfComparison, ApproximatelyUsesARelativeTolerance) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
  // The allowance grows with the operands: 0.5 in a million is 5e-7 relative, while the 1e-5 above
  // is refused at 1.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
}

TEST(MathfMisc, SignClampAndMinMax) {
  EXPECT_EQ(Mathf::Sign(0), 1);
  EXPECT_EQ(Mathf::Sign(-0.1f), -1);
  EXPECT_EQ(Mathf::Clamp(1.5f, 0, 1), 1.0f);
  EXPECT_EQ(Mathf::Clamp(-3, 0, 10), 0);
  EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
  EXPECT_EQ(Mathf::Max(2, 7), 7);
  EXPECT_EQ(Mathf::Abs(-2.5f), 2.5f);
}

TEST(MathfSmoothDamp, ConvergesWithoutOvershootAndRespectsMaxSpeed) {
  // SmoothDamp reads and updates velocity on each call, so it has to stay paired with its value
  // between frames.
  float value = 0, velocity = 0;
  float previous = value;
  // 300 frames are 5 seconds, more than sixteen smooth times of 0.3 s.
  for (int frame = 0; frame < 300; ++frame) {
    value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, 1.0f / 60.0f);
    ASSERT_LE(value, 10.0f);
    ASSERT_GE(value, previous);
    previous = value;
  }
  EXPECT_NEAR(value, 10, 1e-3);

  value = 0;
  velocity = 0;
  for (int frame = 0; frame < 60; ++frame)
    value = Mathf::SmoothDamp(value, 100, velocity, 0.1f, 2, 1.0f / 60.0f);
  EXPECT_LE(value, 2.05f);  // one second at no more than 2 units/s

  // A zero step on the target leaves a finite, zero velocity.
  velocity = 5;
  // With no time elapsed, a velocity taken as distance over time would be 0 / 0.
  EXPECT_EQ(Mathf::SmoothDamp(3, 3, velocity, 0.2f, 0), 3);
  EXPECT_EQ(velocity, 0);
}

TEST(MathfPerlinNoise, StaysInRangeIsDeterministicAndContinuous) {
  // The bounds start swapped so that the first samples replace them.
  float minimum = 1, maximum = 0;
  for (int i = 0; i < 4000; ++i) {
    // x runs from -200 to about 348, so negative coordinates are covered too.
    const float x = static_cast<float>(i) * 0.137f - 200.0f;
    const float y = static_cast<float>(i % 97) * 0.291f + 3.0f;
    const float n = Mathf::PerlinNoise(x, y);
    ASSERT_GE(n, 0.0f);
    ASSERT_LE(n, 1.0f);
    EXPECT_EQ(n, Mathf::PerlinNoise(x, y));
    EXPECT_NEAR(Mathf::PerlinNoise(x + 1e-3f, y), n, 0.01f);
    EXPECT_NEAR(Mathf::PerlinNoise(x, y + 1e-3f), n, 0.01f);
    minimum = std::min(minimum, n);
    maximum = std::max(maximum, n);
  }
  EXPECT_LT(minimum, 0.3f);  // it actually varies
  EXPECT_GT(maximum, 0.7f);
  // Continuous across cell edges too.
  EXPECT_NEAR(Mathf::PerlinNoise(4.9999f, 2.3f), Mathf::PerlinNoise(5.0001f, 2.3f), 0.005f);
}

}  // namespace
}  // namespace engine
