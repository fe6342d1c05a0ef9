/*
 * Checks how an OpponentControl driver turns its surroundings into a required speed, pedal inputs
 * and steering, and how it gets out of a jam. The difficulty tests call SetDifficulty and read the
 * fields at once, with no frame run. The driving tests share a fixture with one racer and one
 * target: each changes the car, the target or the obstacles, runs frames, and only then reads the
 * driver's outputs, since they are worked out during a step. Trigger events are handed to the
 * driver by direct calls. The last test runs a real race, because it follows the recovery over ten
 * seconds.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "race/Brakezone.h"
#include "tests/support/RaceFixture.h"
#include "tests/vehicles/DriverFixture.h"

namespace drivertest {
namespace {

using Difficulty = OpponentControl::AiDifficulty;

// Wander and nitro probability are drawn at random, so each preset is tried with twenty seeds and
// only the range is checked, while the two sensitivities must match exactly. For Easy that means
// 0.5 for both gains, a wander from 0.5 to 0.75 and a nitro chance from 0 to 0.25.
TEST(OpponentDifficulty, PresetsSetGainsAndDrawWanderAndNitroInTheirRanges) {
  struct Case {
    Difficulty difficulty;
    float sensitivity, wanderMin, wanderMax, nitroMin, nitroMax;
  };
  // Hard has a wander range of zero width, so its two bounds together demand exactly 0.
  const Case cases[] = {{Difficulty::Easy, 0.5f, 0.5f, 0.75f, 0.0f, 0.25f},
                        {Difficulty::Meduim, 0.8f, 0.1f, 0.25f, 0.25f, 0.75f},
                        {Difficulty::Hard, 1.0f, 0.0f, 0.0f, 0.5f, 1.0f}};
  for (const Case& c : cases) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      World world;
      // The seed has to be set before SetDifficulty draws, or the loop over seeds would not
      // control the values tested.
      world.random().Seed(seed);
      Racer racer(world);
      racer.ai->SetDifficulty(c.difficulty);
      EXPECT_EQ(racer.ai->difficulty, c.difficulty);
      EXPECT_FLOAT_EQ(racer.ai->accelerationSensitivity, c.sensitivity);
      EXPECT_FLOAT_EQ(racer.ai->brakeSensitivity, c.sensitivity);
      EXPECT_GE(racer.ai->accelerationWander, c.wanderMin);
      EXPECT_LE(racer.ai->accelerationWander, c.wanderMax);
      EXPECT_GE(racer.ai->nitroProbability, c.nitroMin);
      EXPECT_LE(racer.ai->nitroProbability, c.nitroMax);
    }
  }
}

// The values 0.33 and 0.44 belong to no preset above: 0.44 lies below Easy's wander range and
// above Meduim's. If Custom applied any preset, one of the checks would show it.
TEST(OpponentDifficulty, CustomChangesNothingNotEvenTheDifficulty) {
  World world;
  Racer racer(world);
  racer.ai->difficulty = Difficulty::Easy;
  racer.ai->accelerationSensitivity = 0.33f;
  racer.ai->accelerationWander = 0.44f;
  racer.ai->SetDifficulty(Difficulty::Custom);
  EXPECT_EQ(racer.ai->difficulty, Difficulty::Easy);
  EXPECT_FLOAT_EQ(racer.ai->accelerationSensitivity, 0.33f);
  EXPECT_FLOAT_EQ(racer.ai->accelerationWander, 0.44f);
}

// Starts each test with a driver that has already run one frame. The difficulty is written
// straight to the field, so this assignment does not itself draw or set any gains as SetDifficulty
// would.
class OpponentDriving : public ::testing::Test {
 protected:
  OpponentDriving() : racer(world) {
    racer.ai->difficulty = Difficulty::Hard;  // no throttle noise
    Frames(world, 1);
  }
  // Members are built in the order they are declared, and the racer is constructed from the world,
  // so the world must stay first. It is then also destroyed last.
  World world;
  Racer racer;
};

// The pedals follow the gap between required and current speed, one to one up to full travel. At
// 99.75 the car is 0.25 too slow and gets 0.25 throttle; at 100.5 it gets 0.5 brake; gaps of 10
// and 30 are cut to 1. One pedal is at zero whenever the other is in use.
TEST_F(OpponentDriving, ThrottleDrivesBelowAndBrakesAboveTheRequiredSpeed) {
  struct Case {
    float speed, motor, brake;
  };
  for (const Case& c : {Case{90, 1, 0}, Case{100.5f, 0, 0.5f}, Case{99.75f, 0.25f, 0}, Case{130, 0, 1}}) {
    racer.car->currentSpeed = c.speed;
    Frames(world, 1);
    EXPECT_FLOAT_EQ(racer.ai->requiredSpeed(), 100.0f);
    EXPECT_FLOAT_EQ(racer.car->motorInput, c.motor) << c.speed;
    EXPECT_FLOAT_EQ(racer.car->brakeInput, c.brake) << c.speed;
  }
}

// The required speed falls in a straight line as the target's heading turns away from the car's,
// down to a floor. At 22.5 degrees, half of 45, it is 100 - 70 / 2 = 65; at 45 it reaches 30, and
// 90 degrees lowers it no further.
TEST_F(OpponentDriving, CautionCutsTheRequiredSpeedInBends) {
  struct Case {
    float angle, required;
  };
  for (const Case& c : {Case{0, 100}, Case{22.5f, 65}, Case{45, 30}, Case{90, 30}}) {
    racer.target->transform().set_rotation(Quaternion::Euler(0, c.angle, 0));
    Frames(world, 1);
    EXPECT_NEAR(racer.ai->requiredSpeed(), c.required, 0.01f) << c.angle;
  }
}

// Steering grows by 0.01 per degree to the aim point: 45 degrees give 0.45.
TEST_F(OpponentDriving, SteersTowardsTheAimPointAndMirrorsWhileReversing) {
  racer.target->transform().set_position({10, 1, 10});  // 45 degrees to the right
  Frames(world, 1);
  EXPECT_NEAR(racer.car->steerInput, 0.45f, 0.01f);
  racer.target->transform().set_position({-20, 1, 0.001f});
  Frames(world, 1);
  EXPECT_NEAR(racer.car->steerInput, -0.9f, 1e-3f) << "90 degrees left, under the clamp";
}

TEST_F(OpponentDriving, BrakeZoneAndKnockOutSetTheSpeedLimit) {
  // A top speed of 200 keeps the unrestricted result apart from the zone's 40 and from the 100
  // seen in the other tests.
  racer.car->topSpeed = 200;
  SceneObject& zone = world.CreateObject("Zone");
  auto& trigger = zone.AddComponent<BoxCollider>();
  trigger.set_isTrigger(true);
  zone.AddComponent<Kestrel::Brakezone>().targetSpeed = 40;
  racer.ai->OnTriggerStay(trigger);
  Frames(world, 1);
  EXPECT_FLOAT_EQ(racer.ai->requiredSpeed(), 40.0f);
  // Leaving the zone lifts the limit but does not forget its value, which is why the knock-out
  // below yields 40 and not the 50 used when no zone was ever met.
  racer.ai->OnTriggerExit(trigger);
  Frames(world, 1);
  EXPECT_FLOAT_EQ(racer.ai->requiredSpeed(), 200.0f);
  racer.stats->knockedOut = true;
  Frames(world, 1);
  EXPECT_FLOAT_EQ(racer.ai->requiredSpeed(), 40.0f)
      << "the last zone's speed also limits a knocked-out racer";
}

TEST_F(OpponentDriving, KnockedOutWithoutABrakeZoneAimsForFifty) {
  racer.stats->knockedOut = true;
  Frames(world, 1);
  EXPECT_FLOAT_EQ(racer.ai->requiredSpeed(), 50.0f);
}

// Each sensor shifts the steering by 0.1 away from its side. The right-hand racer is still there
// when the left one arrives, so summed shifts would cancel out; the expected +0.1 shows that the
// left result replaces the right one.
TEST_F(OpponentDriving, SideSensorsSteerAwayAndTheLeftHasTheLastWord) {
  Frames(world, 1);
  const float straight = racer.car->steerInput;
  OtherRacer(world, {2.2f, 1, 0}, "Right");
  Frames(world, 2);
  EXPECT_TRUE(racer.ai->somethingRight());
  EXPECT_NEAR(racer.car->steerInput, straight - 0.1f, 1e-4f);
  OtherRacer(world, {-2.2f, 1, 0}, "Left");
  Frames(world, 2);
  EXPECT_NEAR(racer.car->steerInput, straight + 0.1f, 1e-4f);
}

TEST_F(OpponentDriving, OvertakesARacerAheadAndGivesUpOnceItIsBehind) {
  SceneObject& other = OtherRacer(world, {0, 1, 10});
  Frames(world, 2);
  EXPECT_EQ(racer.ai->aiState(), OpponentControl::AiState::Overtaking);
  EXPECT_TRUE(racer.ai->somethingFront());
  EXPECT_FLOAT_EQ(racer.ai->avoidOffset(), -1.5f) << "straight ahead: pass on the left";
  // Moving the other racer from 10 ahead to 6 behind ends the overtake by position, long before
  // the time limit tested next could do so.
  other.transform().set_position({0.5f, 1, -6});
  Frames(world, 2);
  EXPECT_EQ(racer.ai->aiState(), OpponentControl::AiState::FollowingPath);
}

TEST_F(OpponentDriving, AnOvertakeEndsAfterItsLongestTime) {
  OtherRacer(world, {-0.6f, 1, 10});  // ahead and slightly left: pass on the right
  Frames(world, 2);
  EXPECT_FLOAT_EQ(racer.ai->avoidOffset(), 1.5f);
  bool ended = false;
  // 300 steps of 0.02 s allow six seconds, so an overtake that never ended would fail the check
  // below instead of looping forever. The expected clock of 5.04 s is about five seconds of
  // overtaking plus the first frames.
  for (int i = 0; i < 300 && !ended; ++i) {
    world.Step(0.02f);
    ended = racer.ai->aiState() == OpponentControl::AiState::FollowingPath;
  }
  EXPECT_TRUE(ended);
  EXPECT_NEAR(world.time().time(), 5.04f, 0.1f);
}

TEST_F(OpponentDriving, NitroTriggerFiresByChanceOnlyWithAFreeRoad) {
  SceneObject& marker = world.CreateObject("Nitro");
  marker.set_tag("NitroTrigger");
  auto& trigger = marker.AddComponent<BoxCollider>();
  trigger.set_isTrigger(true);
  // A probability of 1 takes chance out of the test, so in the second half only the racer in front
  // can hold the nitro back.
  racer.ai->nitroProbability = 1;
  racer.ai->OnTriggerEnter(trigger);
  EXPECT_TRUE(racer.car->usingNitro);
  // 255 frames of 0.02 s are 5.1 s, just past the end of the nitro. It must have run out here, or
  // the last check could not tell a refused trigger from a nitro still burning.
  Frames(world, 255);
  EXPECT_FALSE(racer.car->usingNitro) << "five seconds of nitro";

  OtherRacer(world, {0, 1, 12});
  Frames(world, 2);
  racer.ai->OnTriggerEnter(trigger);
  EXPECT_FALSE(racer.car->usingNitro) << "something in front";
}

// The whole stuck timeline on a blocked road, in a race.
TEST(OpponentStuck, ReversesAfterThreeSecondsForThreeAndRespawnsAtTen) {
  racetest::RaceTrack track;
  Kestrel::RaceManager& race = track.MakeRace();
  track.RunUntil([&] { return race.raceStarted; }, 30.0f);
  ASSERT_TRUE(race.raceStarted);
  Kestrel::Statistics* ai = nullptr;
  for (Kestrel::Statistics* r : track.Racers())
    if (!r->gameObject().CompareTag("Player")) ai = r;
  ASSERT_NE(ai, nullptr);
  OpponentControl& driver = *ai->GetComponent<OpponentControl>();
  engine::Transform& t = ai->transform();
  SceneObject& wall = track.world.CreateObject("Wall");
  // The wall takes the car's own rotation, so it stands square across its path. Being 1 m deep,
  // its near face is 5.5 m from the car's origin.
  wall.transform().SetPositionAndRotation(t.position() + t.forward() * 6.0f, t.rotation());
  wall.AddComponent<BoxCollider>().set_size({8, 4, 1});

  // Frame by frame: when reverse starts and stops, and when the racer is put back.
  const float start = track.world.time().time();
  // Any move of more than 1 m from this spot counts as the respawn, so the timing relies on the
  // blocked car staying near it until then.
  const Vector3 before = t.position();
  std::vector<float> reverseStarts, reverseStops;
  float respawnedAt = -1;
  bool wasReversing = false;
  // Runs for at most 11 s, one more than the expected respawn time, and stops early once the racer
  // has been moved.
  for (int i = 0; i < 11 * 50 && respawnedAt < 0; ++i) {
    track.world.Step(0.02f);
    const float now = track.world.time().time() - start;
    if (driver.reversing() != wasReversing)
      (driver.reversing() ? reverseStarts : reverseStops).push_back(now);
    // The inputs follow in the physics step after the flag changes.
    const bool reversedAllStep = wasReversing && driver.reversing();
    wasReversing = driver.reversing();
    if (reversedAllStep) {
      // Reverse is requested with the throttle at zero and the brake fully on.
      EXPECT_FLOAT_EQ(driver.motorOut(), 0.0f);
      EXPECT_FLOAT_EQ(driver.brakeOut(), 1.0f);
    }
    if (Vector3::Distance(t.position(), before) > 1.0f) respawnedAt = now;
  }
  // Two starts are required because a driver still stuck after its first reverse must try again
  // before the respawn. The assertion also guards the indexing below.
  ASSERT_GE(reverseStarts.size(), 2u);
  EXPECT_NEAR(reverseStarts[0], 3.0f, 0.05f);
  ASSERT_FALSE(reverseStops.empty());
  EXPECT_NEAR(reverseStops[0] - reverseStarts[0], 3.0f, 0.05f)
      << "three seconds of reverse, then again while stuck";
  EXPECT_NEAR(respawnedAt, 10.0f, 0.05f);
  EXPECT_LT(driver.stuckTimer(), 0.2f);
}

}  // namespace
}  // namespace drivertest
