/*
 * Checks the drivetrain formulas as plain functions, with no world or car: gear table, shifting,
 * torque curve, steering lock, wheel travel and speed units. Most tests walk a table of inputs and
 * expected results, with the edge cases (no gears, zero top speed, zero suspension) beside the
 * normal ones. GearSpeeds also supplies the tables for the shifting and gear share checks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "vehicles/CarDrivetrain.h"

namespace {

using namespace Kestrel::drivetrain;

TEST(CarDrivetrainTest, GearTableHasTheLastGearAboveTopSpeedAndNeverFewerThanTwoEntries) {
  struct Case {
    int gears;
    float top;
    std::vector<float> expected;
  };
  // The bands are top speed / gears wide and the last entry is top speed + 60: for 6 gears and 150
  // that is steps of 25, then 210 instead of 125.
  const Case cases[] = {
      {6, 150, {0, 25, 50, 75, 100, 210}},
      {2, 100, {0, 160}},
      {1, 100, {0, 160}},   // one gear: still neutral and a gear
      {0, 100, {0, 160}},   // no gears at all
      {-3, 100, {0, 160}},
      {4, 0, {0, 0, 0, 60}},  // no top speed: the bands are empty, nothing divides
  };
  for (const Case& c : cases) EXPECT_EQ(GearSpeeds(c.gears, c.top), c.expected) << c.gears << " gears";
}

TEST(CarDrivetrainTest, ShiftsOneGearAFrameAndStaysInsideTheTable) {
  const std::vector<float> six = GearSpeeds(6, 150);  // 0 25 50 75 100 210
  const std::vector<float> one = GearSpeeds(1, 100);  // 0 160
  struct Case {
    const std::vector<float>* table;
    int gear;
    float speed;
    bool forwards;
    int expected;
  };
  // A gear's upper bound is its own entry and its lower bound the one before. Gear 3 at 49 is
  // under 50 and drops to 2; gear 2 at 80 is past 75 as well, yet moves only to 3.
  const Case cases[] = {
      {&six, 1, 10, true, 1},    {&six, 1, 25, true, 2},   {&six, 1, 25, false, 1},  // wheels backwards: no upshift
      {&six, 3, 49, true, 2},    {&six, 2, 80, true, 3},   {&six, 5, 170, true, 5},  // top gear holds at full speed
      {&six, 5, 230, true, 5},   {&six, 9, 10, true, 4},   {&six, 0, 10, true, 1},   // out-of-range gears clamp
      {&one, 1, 500, true, 1},   {&one, 3, 0, true, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShiftGear(c.gear, c.speed, c.forwards, *c.table), c.expected)
        << "gear " << c.gear << " at " << c.speed;
  // An empty table still answers with gear 1.
  EXPECT_EQ(ShiftGear(2, 10, true, {}), 1);
}

TEST(CarDrivetrainTest, TorqueCurveInterpolatesAndHoldsItsEnds) {
  const std::vector<engine::Vector2> curve{{0, 0.7f}, {0.5f, 1.0f}, {1, 0.8f}};
  struct Case {
    float share, expected;
  };
  const Case cases[] = {{-1, 0.7f}, {0, 0.7f}, {0.25f, 0.85f}, {0.5f, 1.0f}, {0.75f, 0.9f}, {1, 0.8f}, {3, 0.8f}};
  for (const Case& c : cases) EXPECT_NEAR(TorqueFactor(curve, c.share), c.expected, 1e-5f) << c.share;
  EXPECT_EQ(TorqueFactor({}, 0.3f), 1.0f);
  EXPECT_EQ(TorqueFactor({{0.5f, 0.6f}, {0.5f, 0.9f}}, 0.5f), 0.6f);  // a vertical step never divides by 0
  const std::vector<float> six = GearSpeeds(6, 150);
  // Gear 2 runs from 25 to 50, so 37.5 is half way. With a zero top speed that band has no width
  // and the share is 0.
  EXPECT_NEAR(GearShare(2, 37.5f, six), 0.5f, 1e-5f);
  EXPECT_EQ(GearShare(2, 0, GearSpeeds(6, 0)), 0.0f);
}

TEST(CarDrivetrainTest, GuardsAgainstZeroTopSpeedAndSuspension) {
  EXPECT_FLOAT_EQ(SteerLock(30, 0, 150), 30);
  EXPECT_FLOAT_EQ(SteerLock(30, 150, 150), 22.5f);
  EXPECT_FLOAT_EQ(SteerLock(30, 400, 150), 15);
  EXPECT_FLOAT_EQ(SteerLock(30, 0, 0), 15);  // no top speed: the high-speed lock, never NaN
  // Travel is (distance - radius) / suspension length: (0.5 - 0.35) / 0.3 = 0.5.
  EXPECT_FLOAT_EQ(WheelTravel(0.65f, 0.35f, 0.3f), 1.0f);
  EXPECT_FLOAT_EQ(WheelTravel(0.5f, 0.35f, 0.3f), 0.5f);
  EXPECT_EQ(WheelTravel(0.5f, 0.35f, 0.0f), 0.0f);
  EXPECT_TRUE(std::isfinite(WheelTravel(0.5f, 0.35f, 0.0f)));
}

TEST(CarDrivetrainTest, SpeedsConvertAndRoundHalvesToEven) {
  EXPECT_FLOAT_EQ(ToUnit(10, true), 22.37f);
  EXPECT_FLOAT_EQ(ToUnit(10, false), 36.0f);
  // Exact halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4.
  const float cases[][2] = {{2.5f, 2}, {3.5f, 4}, {2.4f, 2}, {2.6f, 3}, {0.5f, 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(RoundSpeed(c[0]), c[1]) << c[0];
}

}  // namespace
