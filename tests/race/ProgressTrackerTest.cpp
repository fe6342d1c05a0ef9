/*
 * Checks how far along the race a racer is judged to be, first as plain percentage arithmetic and
 * then on racers moved by hand around the 400 m square. The tracker follows the transform frame by
 * frame, so each test must step the world before reading its distance, completion or look-ahead
 * point. Finished and knocked-out flags are set directly on the racer's statistics.
 */
#include <gtest/gtest.h>

#include "ProgressFixture.h"

namespace Kestrel::testing {
namespace {

// Despite the name, values are rounded, not cut: 50.126 goes up to 50.13. A tie goes to the even
// hundredth, so 50.125 gives 50.12 while 50.135 gives 50.14.
TEST(ProgressTrackerCompletion, CutsToHundredthsWithHalvesToEven) {
  struct Case {
    double percent;
    float expected;
  };
  for (const Case& c : {Case{50.125, 50.12f}, Case{50.126, 50.13f}, Case{50.135, 50.14f}, Case{0.0, 0.0f},
                        Case{100.0, 100.0f}, Case{-0.004, 0.0f}}) {
    SCOPED_TRACE(c.percent);
    EXPECT_FLOAT_EQ(ProgressTracker::RoundToHundredths(c.percent), c.expected);
  }
}

TEST(ProgressTrackerCompletion, IsShareOfTheWholeRace) {
  // 200.5 m of a 400 m race is exactly 50.125 %.
  EXPECT_FLOAT_EQ(ProgressTracker::CompletionPercent(200.5, 400.0), 50.12f);
  EXPECT_FLOAT_EQ(ProgressTracker::CompletionPercent(200.504, 400.0), 50.13f);
  EXPECT_FLOAT_EQ(ProgressTracker::CompletionPercent(300.0, 1200.0), 25.0f);
  // A race of zero length yields 0 instead of a division by zero.
  EXPECT_FLOAT_EQ(ProgressTracker::CompletionPercent(50.0, 0.0), 0.0f);
}

using ProgressTrackerTest = ProgressFixture;

TEST_F(ProgressTrackerTest, LookAheadPointIsItsOwnObjectNamedAfterTheRacer) {
  Racer racer = AddRacer("Bus", 0.0f);
  ASSERT_TRUE(racer.tracker->target);
  EXPECT_EQ(racer.stats->target, racer.tracker->target);
  EXPECT_EQ(racer.tracker->target->gameObject().name(), "pt");
  EXPECT_EQ(racer.tracker->target->parent(), nullptr);
  Step();
  EXPECT_EQ(racer.tracker->target->gameObject().name(), "Bus Progress Tracker");

  // The look-ahead object has no parent, so it does not go with the racer through the hierarchy.
  // The reference turns false once the object is gone, one step after the racer is destroyed.
  engine::Ref<engine::SceneObject> lookAhead = racer.tracker->target->gameObject();
  world.Destroy(*racer.object);
  Step();
  EXPECT_FALSE(lookAhead);
}

TEST_F(ProgressTrackerTest, FollowsARacerAlongTheRouteAndRunsAheadOfIt) {
  Racer racer = AddRacer("Bus", 0.0f);
  Step();
  // At 20 m/s and 16 frames a second the racer moves 1.25 m a frame, so this takes 160 frames.
  Drive(racer, 200.0f);
  // The progress distance creeps after the racer and ends up within a few metres behind it.
  EXPECT_NEAR(racer.tracker->progressDistance, 200.0f, 8.0f);
  EXPECT_LE(racer.tracker->progressDistance, racer.routeDistance + 0.5f);
  // Three laps: completion is a third of the distance over one lap.
  EXPECT_NEAR(racer.tracker->raceCompletion, racer.tracker->progressDistance / 12.0f, 0.01f);
  // Look-ahead about 20 m plus a tenth of the speed ahead of the progress point.
  const float lookAhead = racer.tracker->progressDistance + 20.0f + 0.1f * 20.0f;
  const engine::Vector3 expected = circuit->GetRoutePosition(lookAhead);
  EXPECT_LT((racer.tracker->target->position() - expected).magnitude(), 1.5f);
}

TEST_F(ProgressTrackerTest, CompletionIsFullOnceFinishedAndFrozenOnceKnockedOut) {
  Racer racer = AddRacer("Bus", 0.0f);
  Step();
  Drive(racer, 100.0f);
  racer.stats->knockedOut = true;
  const float frozen = racer.tracker->raceCompletion;
  Drive(racer, 100.0f);
  EXPECT_FLOAT_EQ(racer.tracker->raceCompletion, frozen);
  // The racer is still marked as knocked out, so this also shows that finishing wins over the
  // freeze.
  racer.stats->finishedRace = true;
  Step();
  EXPECT_FLOAT_EQ(racer.tracker->raceCompletion, 100.0f);
}

TEST_F(ProgressTrackerTest, DoesNothingWithoutARaceController) {
  Racer racer = AddRacer("Bus", 0.0f);
  // The controller goes before the first frame, so the tracker never runs with one; the racer
  // itself still moves 100 m.
  world.DestroyImmediate(race->gameObject());
  Drive(racer, 100.0f);
  EXPECT_FLOAT_EQ(racer.tracker->progressDistance, 0.0f);
  EXPECT_FLOAT_EQ(racer.tracker->raceCompletion, 0.0f);
}

}  // namespace
}  // namespace Kestrel::testing
