/*
 * Checks the motorbike on two levels. The MotorbikeLeanTest cases call the lean, pitch and
 * steering lock formulas directly with tables of numbers; the MotorbikeControllerTest cases build
 * a BikeRig, set inputs on Motorbike_Controller, step the physics world and read back speed, lean,
 * lights and transforms. The replay test also sets the static ReplayManager::instance and has to
 * clear it before its world goes away.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "replay/ReplayManager.h"
#include "vehicles/MotorbikeLean.h"
#include "vehicles/Motorbike_Controller.h"
#include "vehicles/Wheels.h"

namespace {

using namespace engine;
using Kestrel::Motorbike_Controller;
using Kestrel::Wheels;
namespace motorbike = Kestrel::motorbike;

TEST(MotorbikeLeanTest, LeansIntoTheBendFromTheYawRateAndStopsAtTheClamp) {
  struct Case {
    float yawRate, forward, lean, dt, expected;
  };
  // Negative lean is to the right. The target is yaw rate x 60, so 0.5 asks for 30 degrees. A step
  // covers dt x 2.5 of the way: at dt = 1 it arrives at once, at dt = 0.2 it goes half way, so 0
  // moves to -15 and 40 falls to 20.
  const Case cases[] = {
      {0.5f, 10, 0, 1, -30},     // right turn riding forwards leans right
      {1.0f, 10, 0, 1, -40},     // 60 degrees asked, the clamp holds 40
      {-0.5f, 10, 0, 1, 30},     // left turn
      {0.5f, -3, 0, 1, 30},      // backwards: the inside of the bend swaps sides
      {0.5f, 0, 0, 1, 30},       // a standstill does not count as forwards
      {0.5f, 10, 0, 0.2f, -15},  // eased: half way with dt x damping = 0.5
      {0, 10, 40, 0.2f, 20},     // upright again once the bend ends
  };
  for (const Case& c : cases) {
    const float target = motorbike::LeanTarget(c.yawRate, c.forward, 60);
    EXPECT_NEAR(motorbike::StepLean(c.lean, target, c.dt, 2.5f, 40), c.expected, 1e-4f)
        << "yaw " << c.yawRate << " forward " << c.forward << " dt " << c.dt;
  }
  EXPECT_NEAR(motorbike::StepLean(0, -60, 1, 2.5f, -40), -40, 1e-4f) << "a negative limit counts as its size";
}

TEST(MotorbikeLeanTest, PitchStopsPastTheWheelieAndStoppieLimitsButMayTurnBack) {
  struct Case {
    float pitch, rate, expected;
  };
  // Negative pitch is nose up. The limits are 25 degrees up and 15 down, and standing exactly on
  // one already counts as reached: at -25 a rate of -1 becomes 0, while at 14 a rate of 1 still
  // passes.
  const Case cases[] = {
      {-10, -1, -1},      // inside the limits: untouched
      {-25, -1, 0},       // wheelie limit: no further up
      {-30, 0.5f, 0.5f},  // coming down again is allowed
      {15, 1, 0},         // stoppie limit
      {20, -0.4f, -0.4f},
      {14, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(motorbike::LimitPitchRate(c.pitch, c.rate, 25, 15), c.expected) << c.pitch << " at " << c.rate;
}

TEST(MotorbikeLeanTest, SteeringLockHalvesAtThreeTimesTopSpeedAndSurvivesAZeroTopSpeed) {
  EXPECT_FLOAT_EQ(motorbike::SteerLock(30, 0, 150), 30);
  // The lock shrinks from 30 to 15 over three times the top speed, here 450, so 225 is half way
  // and gives 22.5. Beyond that, and for a top speed of zero or less, it stays at 15.
  EXPECT_FLOAT_EQ(motorbike::SteerLock(30, 225, 150), 22.5f);
  EXPECT_FLOAT_EQ(motorbike::SteerLock(30, 900, 150), 15);
  EXPECT_FLOAT_EQ(motorbike::SteerLock(30, 10, 0), 15);
  EXPECT_FLOAT_EQ(motorbike::SteerLock(30, 10, -5), 15);
}

// The kit motorbike built in code: 220 kg on two wheels, a chassis that leans and brake lights.
struct BikeRig {
  World world;
  Motorbike_Controller* bike = nullptr;
  SceneObject* chassis = nullptr;
  SceneObject* lights = nullptr;
  SceneObject* bars = nullptr;

  BikeRig() {
    SceneObject& ground = world.CreateObject("Ground");
    ground.transform().set_position({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().set_size({600, 1, 600});
    SceneObject& root = world.CreateObject("Bike");
    // The ground spans z = -300 to 300, which leaves 500 m ahead for the riding tests and 100 m
    // behind for the reversing one.
    root.transform().set_position({0, 0.05f, -200});
    root.AddComponent<RigidBody>().mass = 220;
    SceneObject& shell = world.CreateObject("Shell", &root.transform());
    auto& box = shell.AddComponent<BoxCollider>();
    box.set_size({0.5f, 0.6f, 1.9f});
    box.set_center({0, 0.7f, 0});
    // The chassis is separate from the rigid body's object, so it can lean while the body stays
    // upright. Brake lights and handlebars hang on it and lean along.
    chassis = &world.CreateObject("Chassis", &root.transform());
    lights = &world.CreateObject("BrakeLights", &chassis->transform());
    bars = &world.CreateObject("Handlebars", &chassis->transform());
    bars->transform().set_localPosition({0, 1, 0.45f});
    bike = &root.AddComponent<Motorbike_Controller>();
    bike->topSpeed = 80;
    bike->centerOfMass = {0, 0.3f, 0};
    bike->chassis = chassis;
    bike->brakelightGroup = lights;
    bike->handlebars = bars;
    // The wheel meshes hang on the root and not on the chassis, so they do not inherit its lean;
    // the controller has to apply it to them.
    bike->frontWheelTransform = &world.CreateObject("FrontMesh", &root.transform()).transform();
    bike->rearWheelTransform = &world.CreateObject("RearMesh", &root.transform()).transform();
    Ref<WheelCollider>* slots[] = {&bike->frontWheelCollider, &bike->rearWheelCollider};
    // Index 0 is the front wheel at z = 0.75 and index 1 the rear at -0.7, matching the order of
    // slots.
    for (int i = 0; i < 2; ++i) {
      SceneObject& w = world.CreateObject(i ? "Rear" : "Front", &root.transform());
      w.transform().set_localPosition({0, 0.4f, i ? -0.7f : 0.75f});
      auto& collider = w.AddComponent<WheelCollider>();
      collider.radius = 0.32f;
      collider.suspensionDistance = 0.15f;
      w.AddComponent<Wheels>();
      *slots[i] = &collider;
    }
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) world.Step(1.0f / 60.0f);
  }
  // DeltaAngle turns the 0 to 360 Euler angle into a signed one, so a roll of 359 reads as -1 and
  // can be compared with 0.
  float roll() const { return Mathf::DeltaAngle(0, bike->transform().eulerAngles().z); }
};

TEST(MotorbikeControllerTest, RidesUprightAndTheChassisLeansIntoARightTurn) {
  BikeRig rig;
  rig.bike->controllable = true;
  rig.bike->motorInput = 1;
  rig.Run(4);
  EXPECT_GT(rig.bike->currentSpeed, 20);
  EXPECT_GT(rig.bike->currentGear, 1);
  rig.bike->steerInput = 1;
  rig.Run(1.5f);
  EXPECT_LT(rig.bike->lean, -5) << "a right turn leans right";
  EXPECT_GE(rig.bike->lean, -40);
  EXPECT_NEAR(Mathf::DeltaAngle(0, rig.chassis->transform().localEulerAngles().z), rig.bike->lean, 0.5f);
  EXPECT_NEAR(rig.roll(), 0, 1.5f) << "the body itself never rolls";
  // The wheels and the bars lean with the chassis; the front wheel and the bars turn with the steering
  // (a wheel's right axis is its axle, untouched by its spin).
  rig.Run(1.0f / 60.0f);
  // Read after the extra frame above, so the tilt, the steering angle and the wheel poses are
  // compared in the same frame.
  const Quaternion tilt = rig.chassis->transform().rotation();
  const float steer = rig.bike->frontWheelCollider->steerAngle;
  EXPECT_GT(steer, 5);
  // Order matters: the wheel first turns about the chassis's own up axis and the result is then
  // tilted with the chassis. The rear wheel takes the tilt alone.
  EXPECT_LT(Vector3::Angle(rig.bike->frontWheelTransform->right(), tilt * Quaternion::Euler(0, steer, 0) * Vector3::right()), 0.5f);
  EXPECT_LT(Vector3::Angle(rig.bike->rearWheelTransform->right(), tilt * Vector3::right()), 0.5f);
  EXPECT_LT(Quaternion::Angle(rig.bars->transform().localRotation(), Quaternion::Euler(0, steer, 0)), 0.01f);
  const float pitch = Mathf::DeltaAngle(0, rig.bike->transform().eulerAngles().x);
  // One degree of slack on both sides, because the limit acts on the pitch rate and the bike can
  // end slightly past the angle.
  EXPECT_GE(pitch, -rig.bike->maxWheelieAngle - 1);
  EXPECT_LE(pitch, rig.bike->maxStoppieAngle + 1);
}

TEST(MotorbikeControllerTest, BrakeLightsFollowTheBrakeInputAndHoldingBrakeReverses) {
  BikeRig rig;
  rig.bike->controllable = true;
  rig.Run(0.2f);
  EXPECT_FALSE(rig.lights->activeSelf());
  rig.bike->brakeInput = 1;
  // The rig stands still at z = -200, so the three seconds of held brake have no forward speed to
  // work off and go into reversing.
  rig.Run(3);
  EXPECT_TRUE(rig.lights->activeSelf());
  EXPECT_TRUE(rig.bike->reversing);
  EXPECT_LT(rig.bike->transform().position().z, -200.2f) << "held brake at a standstill rides backwards";
  // Reverse has a much lower limit than the top speed of 80 set in the rig.
  EXPECT_LE(rig.bike->currentSpeed, 11);
  rig.bike->brakeInput = 0;
  rig.Run(0.1f);
  EXPECT_FALSE(rig.lights->activeSelf());
}

TEST(MotorbikeControllerTest, ReplayPlaybackLeavesTheChassisToTheRecording) {
  BikeRig rig;
  auto& replay = rig.world.CreateObject("Replay").AddComponent<Kestrel::ReplayManager>();
  Kestrel::ReplayManager::instance = &replay;
  // A few frames outside playback come first, so the controller is already running when the state
  // changes.
  rig.Run(0.1f);
  replay.replayState = Kestrel::ReplayManager::ReplayState::Playing;
  // The 12 degrees play the part of a recorded pose. With full throttle and steering, as in the
  // right-turn test, a controller that still wrote the lean would change them.
  rig.chassis->transform().set_localEulerAngles({0, 0, 12});
  rig.bike->controllable = true;
  rig.bike->motorInput = 1;
  rig.bike->steerInput = 1;
  rig.Run(2);
  EXPECT_NEAR(rig.chassis->transform().localEulerAngles().z, 12, 1e-3f);
  // Static, so it must not keep pointing at an object of this rig's world.
  Kestrel::ReplayManager::instance = nullptr;
}

TEST(MotorbikeControllerTest, FewGearsAndAZeroTopSpeedAreReportedAndStaySafe) {
  struct Case {
    int gears;
    float top;
    const char* message;
  };
  const Case cases[] = {{1, 80, "numberOfGears is 1"}, {0, 80, "numberOfGears is 0"}, {6, 0, "topSpeed is 0"}};
  for (const Case& c : cases) {
    // A new log and rig for each case, so a message cannot carry over from the previous one. The
    // log comes first and also hears the construction.
    LogCapture log;
    BikeRig rig;
    // Set after the component was added but before the first frame. The expected messages quote
    // these values, so they must be read no earlier than that.
    rig.bike->numberOfGears = c.gears;
    rig.bike->topSpeed = c.top;
    rig.bike->controllable = true;
    rig.bike->motorInput = 1;
    rig.Run(2);
    EXPECT_TRUE(log.Contains(c.message)) << c.message;
    // With one gear or none the table still holds neutral and one gear, so the bike has nothing to
    // shift up to and stays in 1.
    if (c.top > 0)
      EXPECT_EQ(rig.bike->currentGear, 1) << c.message;
    else
      EXPECT_LE(rig.bike->currentSpeed, 1) << "no top speed: the limiter holds it still";
    EXPECT_GE(rig.bike->gears().size(), 2u);
    // A division by the zero top speed would show up here as a position that is NaN or infinite.
    EXPECT_TRUE(std::isfinite(rig.bike->transform().position().z));
  }
}

}  // namespace
