/*
 * Drives a simulated bus on flat ground through fixed inputs and checks that its motion, gears,
 * lights and steering stay within believable bounds. The fixture lets the bus settle, then the
 * tests set inputs on the controller, step the world and read the results back. Most bounds are
 * ranges and not exact values, because they come out of a physics simulation. Inputs stay as set
 * until something changes them, so a phase of driving carries over into the next.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/vehicle/VehicleSettings.h"
#include "tests/support/BusRig.h"

namespace bustest {
namespace {

class CarControllerTest : public ::testing::Test {
 protected:
  // The ground goes in before the bus, which is placed slightly above it and gets a second to drop
  // onto its suspension. Without that second, the first readings of each test would include the
  // landing.
  CarControllerTest() {
    Ground(world);
    bus = std::make_unique<Bus>(world, Vector3{0, 0.1f, 0});
    // Otherwise the controller takes its inputs from the keyboard and would overwrite what the
    // tests set.
    bus->car->externalController = true;  // the test drives
    RunFor(world, 1.0f);
  }
  // Sets all three inputs, so an earlier steer or brake does not linger, and leaves them set when
  // the time is up.
  void Drive(float gas, float brake, float steer, float seconds) {
    bus->car->gasInput = gas;
    bus->car->brakeInput = brake;
    bus->car->steerInput = steer;
    RunFor(world, seconds);
  }
  // Declared before the bus, so it is destroyed after it.
  World world;
  std::unique_ptr<Bus> bus;
};

TEST_F(CarControllerTest, SettlesOnItsWheelsAndStaysParked) {
  for (WheelCollider* w : bus->wheels) EXPECT_TRUE(w->isGrounded());
  const Vector3 parked = bus->root->transform().position();
  RunFor(world, 3.0f);
  EXPECT_LT(Vector3::Distance(parked, bus->root->transform().position()), 0.05f);
  EXPECT_EQ(bus->car->gear, 0);
}

TEST_F(CarControllerTest, AcceleratesLikeABusAndHoldsItsTopSpeed) {
  Drive(1, 0, 0, 10.0f);
  const float after10 = bus->forwardKmh();
  // A loaded city bus: brisk in town, no sports car.
  EXPECT_GT(after10, 35.0f);
  EXPECT_LT(after10, 85.0f);
  EXPECT_GE(bus->car->gear, 2);
  // Adds to the first 10 seconds, 50 in all at full gas, long enough to level off near the limit.
  Drive(1, 0, 0, 40.0f);
  EXPECT_GT(bus->forwardKmh(), 0.85f * bus->car->maxSpeed);
  EXPECT_LE(bus->forwardKmh(), bus->car->maxSpeed + 1.0f);
  EXPECT_NEAR(bus->car->speed, bus->forwardKmh(), 1.0f) << "speed is shown in km/h by default";
  EXPECT_LT(bus->tilt(), 3.0f);
}

TEST_F(CarControllerTest, BrakesToAStandstillWithBrakeLightsOn) {
  Drive(1, 0, 0, 12.0f);
  ASSERT_GT(bus->forwardKmh(), 40.0f);
  const Vector3 start = bus->root->transform().position();
  // Short on purpose: the lights are checked while the bus still rolls, since a brake held at a
  // standstill turns into reverse.
  Drive(0, 1, 0, 0.2f);
  EXPECT_TRUE(bus->brakeLights->activeSelf());
  EXPECT_FALSE(bus->reverseLights->activeSelf());
  // At most 600 steps, or 10 seconds. Leaving the loop at 0.3 keeps the held brake from starting
  // to reverse, and the distance below includes the first 0.2 seconds of braking.
  for (int i = 0; i < 600 && bus->car->forwardSpeed() > 0.3f; ++i) world.Step(1.0f / 60.0f);
  EXPECT_LT(Vector3::Distance(start, bus->root->transform().position()), 45.0f);
  EXPECT_LT(bus->tilt(), 6.0f) << "a hard stop pitches the body, but only a little";
}

TEST_F(CarControllerTest, BrakeAtAStandstillReversesWithReverseLightsUpToItsLimit) {
  Drive(0, 1, 0, 6.0f);
  EXPECT_TRUE(bus->car->reversing());
  EXPECT_EQ(bus->car->gear, -1);
  EXPECT_TRUE(bus->reverseLights->activeSelf());
  // The brake input is the throttle here, so it must light the reverse lamps and not the brake
  // lamps.
  EXPECT_FALSE(bus->brakeLights->activeSelf());
  EXPECT_LT(bus->car->forwardSpeed(), -2.0f);
  // Speed is negative going backward, so the limit is a lower bound: with a reverse limit of 20,
  // say, down to -21 passes.
  EXPECT_GE(bus->forwardKmh(), -(bus->car->maxReverseSpeed + 1.0f));
  // Gas brakes the backward roll, then drives forward again.
  Drive(1, 0, 0, 6.0f);
  EXPECT_FALSE(bus->car->reversing());
  EXPECT_GT(bus->car->forwardSpeed(), 2.0f);
}

TEST_F(CarControllerTest, LeansIntoCornersWithoutTippingOver) {
  Drive(1, 0, 0, 9.0f);
  const float heading = bus->root->transform().eulerAngles().y;
  float maxTilt = 0;
  // Four seconds stepped one frame at a time, so that the largest lean is caught and not just the
  // lean at the end.
  for (int i = 0; i < 4 * 60; ++i) {
    bus->car->gasInput = 0.6f;
    bus->car->steerInput = 1.0f;
    world.Step(1.0f / 60.0f);
    maxTilt = std::max(maxTilt, bus->tilt());
  }
  // DeltaAngle takes the short way round the circle, so going from 350 to 60 degrees counts as 70
  // and not 290; abs accepts either direction.
  EXPECT_GT(std::abs(Mathf::DeltaAngle(heading, bus->root->transform().eulerAngles().y)), 60.0f)
      << "it turns";
  EXPECT_GT(maxTilt, 1.0f) << "soft suspension: the body leans";
  EXPECT_LT(maxTilt, 12.0f) << "and stays on its wheels";
  for (WheelCollider* w : bus->wheels) EXPECT_TRUE(w->isGrounded());
}

TEST_F(CarControllerTest, WithoutControlItIgnoresInputsAndHoldsItsBrakes) {
  bus->car->canControl = false;
  Drive(1, 0, 1, 3.0f);
  // Gas and steering are both at full here, so near zero speed and a zero wheel angle show that
  // neither got through.
  EXPECT_LT(std::abs(bus->car->forwardSpeed()), 0.1f);
  EXPECT_FLOAT_EQ(bus->car->currentSteerAngle(), 0.0f);
}

TEST_F(CarControllerTest, SteeringLockShrinksWithSpeedAndTurnsAtAFiniteRate) {
  bus->car->steerInput = 1;
  world.Step(1.0f / 60.0f);
  // One step of 1/60 s may turn the wheels by less than 5 degrees; the second that follows,
  // standing still, is enough for full lock.
  EXPECT_LT(bus->car->currentSteerAngle(), 5.0f) << "the road wheels do not snap to full lock";
  RunFor(world, 1.0f);
  EXPECT_NEAR(bus->car->currentSteerAngle(), bus->car->maxSteerAngle, 0.5f);
  bus->car->steerInput = 0;
  Drive(1, 0, 0, 40.0f);
  bus->car->steerInput = 1;
  // The gas is still at 1 from the drive above, so the lock is measured near top speed.
  RunFor(world, 1.0f);
  EXPECT_LT(bus->car->currentSteerAngle(), 0.5f * bus->car->maxSteerAngle);
}

// Wheel meshes only serve the eye: while no scene is drawn they stay put, and the first frame
// drawn again places them on their wheels before anything is drawn.
TEST_F(CarControllerTest, WheelMeshesWaitWhileNoSceneIsDrawn) {
  // The mesh is a child of the body, so it rides along even when nobody updates it; its local
  // position is what shows whether it was placed anew.
  SceneObject& mesh = world.CreateObject("FLMesh", &bus->root->transform());
  bus->car->wheels[0].mesh = &mesh.transform();
  auto expectOnWheel = [&] {
    Vector3 position;
    Quaternion rotation;
    bus->wheels[0]->GetWorldPose(position, rotation);
    EXPECT_LT(Vector3::Distance(mesh.transform().position(), position), 1e-4f);
    // A quaternion and its negative are the same rotation, so the dot product may be near -1 as
    // well as 1.
    EXPECT_GT(std::abs(Quaternion::Dot(mesh.transform().rotation(), rotation)), 0.9999f);
  };
  world.set_drawsScenes(false);
  const Vector3 local = mesh.transform().localPosition();
  Drive(1, 0, 1, 2.0f);
  EXPECT_EQ(mesh.transform().localPosition(), local);
  world.set_drawsScenes(true);
  // One step has to be enough to catch up after two seconds of missed motion.
  world.Step(1.0f / 60.0f);
  expectOnWheel();
  Drive(1, 0, 0, 1.0f);
  expectOnWheel();
}

TEST_F(CarControllerTest, SpeedFollowsTheGlobalUnit) {
  Drive(1, 0, 0, 8.0f);
  const float kmh = bus->car->speed;
  world.System<VehicleSettings>().speedUnit = VehicleSpeedUnit::MPH;
  bus->car->gasInput = 0;
  // Three frames or so: long enough for the shown speed to be refreshed, short enough that
  // coasting loses little of it.
  RunFor(world, 0.05f);
  // Through metres per second: 50 km/h is 13.89 m/s, which is 31.07 mph. The tolerance of 1 covers
  // the coasting.
  EXPECT_NEAR(bus->car->speed, kmh / 3.6f * 2.237f, 1.0f);
  // maxSpeed itself stays in km/h whatever the unit; maxSpeedInUnit converts it.
  EXPECT_NEAR(bus->car->maxSpeedInUnit(), bus->car->maxSpeed / 3.6f * 2.237f, 0.01f);
}

TEST_F(CarControllerTest, ThePlayersKeysDriveUnlessAnExternalControllerDoes) {
  Input& input = world.System<Input>();
  bus->car->externalController = false;
  input.FeedKey(KeyCode::W, true);
  input.FeedKey(KeyCode::D, true);
  RunFor(world, 1.0f);
  EXPECT_FLOAT_EQ(bus->car->gasInput, 1.0f);
  EXPECT_FLOAT_EQ(bus->car->steerInput, 1.0f);
  // Both keys are let go before the next pair, so gas has to fall back to 0 by itself.
  input.FeedKey(KeyCode::W, false);
  input.FeedKey(KeyCode::D, false);
  input.FeedKey(KeyCode::Space, true);
  input.FeedKey(KeyCode::DownArrow, true);
  RunFor(world, 1.0f);
  EXPECT_FLOAT_EQ(bus->car->gasInput, 0.0f);
  EXPECT_FLOAT_EQ(bus->car->brakeInput, 1.0f);
  EXPECT_FLOAT_EQ(bus->car->handbrakeInput, 1.0f);

  bus->car->externalController = true;
  // Space and the down arrow are still held, and would pull the brake back to 1 if the keys were
  // still read.
  bus->car->brakeInput = 0.25f;
  RunFor(world, 0.5f);
  EXPECT_FLOAT_EQ(bus->car->brakeInput, 0.25f) << "the AI's inputs are left alone";
}

}  // namespace
}  // namespace bustest
