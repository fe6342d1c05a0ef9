/*
 * Tests routines and delayed calls by name on a world stepped by hand. A Timeline component
 * supplies the routines and records their progress in events, finished and ticks; each test starts
 * something on it, steps frames and compares those records. Work asked for by name is resolved
 * through the TickCaller that SetUp registers, so the names used here must be known to it, except
 * where a test wants a failure.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/core/Operations.h"

namespace engine::testing {
namespace {

// The routines are member coroutines that write through this after each wait, so none may be
// resumed once the component is gone.
class Timeline : public Behaviour {
 public:
  std::vector<std::string> events;
  bool finished = false;
  int ticks = 0;

  Routine WaitScaled(float seconds) {
    co_await WaitSeconds{seconds};
    finished = true;
  }
  Routine WaitReal(float seconds) {
    co_await WaitRealtime{seconds};
    finished = true;
  }
  // Has no end of its own, so it runs until something stops it. ticks counts the first run inside
  // StartRoutine as well as every later resume.
  Routine Forever() {
    for (;;) {
      ++ticks;
      co_await NextFrame{};
    }
  }
  Routine Inner() {
    events.push_back("inner begins");
    co_await NextFrame{};
    events.push_back("inner ends");
  }
  Routine Outer() {
    events.push_back("outer begins");
    co_await Inner();
    events.push_back("outer ends");
  }
  void Tick() { events.push_back(fmt::format("tick at {:.2f}", world().time().time())); }
};

// A stand-in for the reflection registry: answers the one operation these tests call by name.
class TickCaller : public OperationCaller {
 public:
  // The casts are unchecked: a target reached under these names has to be a Timeline. Any other
  // name returns the outcome as it was constructed.
  CallOutcome Call(Component& target, std::string_view op, const CallArg&) const override {
    CallOutcome outcome;
    if (op == "Tick") {
      outcome.found = true;
      static_cast<Timeline&>(target).Tick();
    } else if (op == "WaitScaled") {
      outcome.found = true;
      outcome.routine = static_cast<Timeline&>(target).WaitScaled(1.0f);
    }
    return outcome;
  }
  // Has to accept exactly the names that Call handles, so extend both together.
  bool Has(const Component&, std::string_view op) const override { return op == "Tick" || op == "WaitScaled"; }
};

class RoutineTest : public WorldTest {
 protected:
  void SetUp() override { SetOperationCaller(&caller_); }
  // The caller is a member of this fixture and dies before the base class's world, so the
  // registered pointer is cleared while it is still valid.
  void TearDown() override { SetOperationCaller(nullptr); }
  Timeline& timeline = world.CreateObject("T").AddComponent<Timeline>();

 private:
  TickCaller caller_;
};

TEST_F(RoutineTest, ScaledWaitHoldsAtTimeScaleZeroAndFinishesAfterResuming) {
  timeline.StartRoutine(timeline.WaitScaled(3.0f));
  // Uses up 1 s of the 3 s wait. The 10 s at scale zero must use none, 1.9 s more makes 2.9 s, and
  // the last 0.15 s (9 frames) reaches 3.05 s.
  Run(1.0f);
  world.time().set_timeScale(0);
  Run(10.0f);
  EXPECT_FALSE(timeline.finished);
  world.time().set_timeScale(1);
  Run(1.9f);
  EXPECT_FALSE(timeline.finished);
  Run(0.15f);
  EXPECT_TRUE(timeline.finished);
}

TEST_F(RoutineTest, RealtimeWaitMovesAtTimeScaleZero) {
  world.time().set_timeScale(0);
  timeline.StartRoutine(timeline.WaitReal(1.0f));
  Run(1.05f);
  EXPECT_TRUE(timeline.finished);
}

TEST_F(RoutineTest, RoutineStopsWhenItsObjectIsDeactivated) {
  timeline.StartRoutine(timeline.Forever());
  EXPECT_EQ(timeline.ticks, 1);  // runs at once up to its first wait
  Frames(3);
  EXPECT_EQ(timeline.ticks, 4);
  timeline.gameObject().SetActive(false);
  // Reactivating the object must not revive a routine that deactivation ended.
  timeline.gameObject().SetActive(true);
  Frames(3);
  EXPECT_EQ(timeline.ticks, 4);
  EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
  timeline.StartRoutine(timeline.Outer());
  EXPECT_THAT(timeline.events, ::testing::ElementsAre("outer begins", "inner begins"));
  // One frame ends the inner wait and also lets the outer routine run on to its end.
  Frames(1);
  EXPECT_THAT(timeline.events, ::testing::ElementsAre("outer begins", "inner begins", "inner ends", "outer ends"));
}

// Frames of finished routines are kept for the next ones: routines started over and over, nested
// and stopped midway, still run exactly as they would on fresh frames.
TEST_F(RoutineTest, RoutinesStartedAgainAndAgainRunOnReusedFrames) {
  for (int round = 0; round < 50; ++round) {
    timeline.events.clear();
    timeline.StartRoutine(timeline.Outer());
    const RoutineHandle forever = timeline.StartRoutine(timeline.Forever());
    Frames(2);
    EXPECT_THAT(timeline.events,
                ::testing::ElementsAre("outer begins", "inner begins", "inner ends", "outer ends"));
    world.routines().Stop(forever);
    Frames(1);
    EXPECT_EQ(world.routines().runningCount(), 0u);
  }
  // ticks is not cleared between rounds: each adds one at the start and two from Frames(2), and
  // the frame after Stop adds none.
  EXPECT_EQ(timeline.ticks, 50 * 3);
}

TEST_F(RoutineTest, RoutineByOperationName) {
  timeline.StartRoutine("WaitScaled");
  Run(1.05f);
  EXPECT_TRUE(timeline.finished);
}

TEST_F(RoutineTest, InvokeRepeatingFiresAtDelayThenEveryInterval) {
  world.time().set_fixedDeltaTime(0.02f);
  timeline.InvokeRepeating("Tick", 0.1f, 0.5f);
  // Frames of 0.05 s land on the due times exactly.
  for (int i = 0; i < 24; ++i) world.Step(0.05f);
  // 24 frames cover 1.2 s, so the next call would be due at 1.6 s; the 20 frames after the cancel
  // go well past that.
  EXPECT_THAT(timeline.events, ::testing::ElementsAre("tick at 0.10", "tick at 0.60", "tick at 1.10"));
  timeline.CancelInvoke("Tick");
  for (int i = 0; i < 20; ++i) world.Step(0.05f);
  EXPECT_EQ(timeline.events.size(), 3u);
}

TEST_F(RoutineTest, DestroyedOwnerTakesItsDelayedCallsWithIt) {
  Timeline& doomed = world.CreateObject("Doomed").AddComponent<Timeline>();
  doomed.InvokeRepeating("Tick", 0.0f, 0.05f);
  // Both calls are still pending when the owner is destroyed, and the 40 frames that follow cover
  // 2 s, beyond this one's due time.
  doomed.Invoke("Tick", 1.0f);
  world.Step(0.05f);
  world.Destroy(doomed.gameObject());
  // A later object may take the freed memory; the scheduler must not call into it.
  for (int i = 0; i < 40; ++i) world.Step(0.05f);
  EXPECT_TRUE(timeline.events.empty());
}

TEST_F(RoutineTest, UnknownOperationIsOneLoggedError) {
  LogCapture log;
  timeline.Invoke("Missing", 0.0f);
  Frames(2);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("'Missing'"));
}

}  // namespace
}  // namespace engine::testing
