/*
 * Runs Car_Controller in a stepped physics world and checks the speed limiter, nitro, parking, the
 * handbrake, drift-race settings and a missing wheel component. CarRig builds the ground, the body
 * and four wheels and links them to the controller; a test then sets fields and inputs, steps the
 * world and reads the controller, the wheel colliders or the log. The drift test also borrows the
 * static RaceManager::instance and has to clear it before its world goes away.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "race/RaceManager.h"
#include "vehicles/Car_Controller.h"
#include "vehicles/Wheels.h"

namespace {

using namespace engine;
using Kestrel::Car_Controller;
using Kestrel::Wheels;

// The kit car built in code: 1250 kg, four wheels with their surface components, on flat ground.
struct CarRig {
  World world;
  Car_Controller* car = nullptr;
  WheelCollider* wheels[4] = {};

  explicit CarRig(bool withWheels = true) {
    SceneObject& ground = world.CreateObject("Ground");
    ground.transform().set_position({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().set_size({400, 1, 400});
    SceneObject& root = world.CreateObject("Car");
    // The ground reaches from z = -200 to 200, so starting at -150 leaves 350 m of road ahead.
    root.transform().set_position({0, 0.05f, -150});
    root.AddComponent<RigidBody>().mass = 1250;
    SceneObject& shell = world.CreateObject("Shell", &root.transform());
    auto& box = shell.AddComponent<BoxCollider>();
    box.set_size({1.8f, 0.7f, 4.2f});
    box.set_center({0, 0.65f, 0});
    car = &root.AddComponent<Car_Controller>();
    car->topSpeed = 110;
    car->centerOfMass = {0, 0.32f, 0};
    // Same order as the positions below: 0 front left, 1 front right, 2 rear left, 3 rear right.
    // The handbrake test relies on 2 and 3 being the rear wheels.
    engine::Ref<WheelCollider>* slots[] = {&car->FL_WheelCollider, &car->FR_WheelCollider, &car->RL_WheelCollider,
                                           &car->RR_WheelCollider};
    for (int i = 0; i < 4; ++i) {
      SceneObject& w = world.CreateObject("Wheel" + std::to_string(i), &root.transform());
      w.transform().set_localPosition({i % 2 ? 0.84f : -0.84f, 0.45f, i < 2 ? 1.38f : -1.32f});
      auto& collider = w.AddComponent<WheelCollider>();
      collider.radius = 0.34f;
      collider.suspensionDistance = 0.22f;
      // Without withWheels only wheel 2 goes bare, which is why the log is expected to name
      // RL_WheelCollider.
      if (withWheels || i != 2) w.AddComponent<Wheels>();
      wheels[i] = &collider;
      *slots[i] = &collider;
    }
  }
  void Run(float seconds) {
    // Whole frames only, a leftover fraction is dropped: 1.5 s is 90 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) world.Step(1.0f / 60.0f);
  }
  void Floor(float motor, float brake = 0) {
    car->motorInput = motor;
    car->brakeInput = brake;
  }
};

TEST(CarControllerTest, TheSpeedLimiterHoldsTopSpeedAndNitroRaisesIt) {
  CarRig rig;
  rig.car->topSpeed = 40;
  rig.car->controllable = true;
  rig.Floor(1);
  rig.Run(12);
  EXPECT_LE(rig.car->currentSpeed, 41);
  EXPECT_GE(rig.car->currentSpeed, 38);
  EXPECT_EQ(rig.car->gearSpeeds.back(), 100) << "top gear reaches 60 past the top speed";
  rig.car->usingNitro = true;
  rig.Run(1.5f);
  EXPECT_GT(rig.car->currentSpeed, 45);
  EXPECT_EQ(rig.car->topSpeed, 60);
  EXPECT_LT(rig.car->nitroCapacity, 0.7f);
  // Held with an empty tank: no burn, no refill until the button is let go.
  rig.car->nitroCapacity = 0;
  // usingNitro is still true here, so the top speed falls back from 60 to 40 because the tank is
  // empty, not because the button was released.
  rig.Run(1);
  EXPECT_EQ(rig.car->nitroCapacity, 0);
  EXPECT_EQ(rig.car->topSpeed, 40);
  rig.car->usingNitro = false;
  rig.Run(1);
  EXPECT_GT(rig.car->nitroCapacity, 0.05f);
}

TEST(CarControllerTest, AParkedCarHoldsUntilItIsHandedControl) {
  CarRig rig;
  rig.Floor(1);
  rig.Run(2);
  EXPECT_EQ(rig.car->currentSpeed, 0);
  // The full throttle set above must not reach the wheels: they stay braked until controllable is
  // set.
  for (WheelCollider* w : rig.wheels) EXPECT_GT(w->brakeTorque, 0);
  rig.car->controllable = true;
  rig.Run(2);
  EXPECT_GT(rig.car->currentSpeed, 10);
}

TEST(CarControllerTest, HandbrakeReleasesTheFootBrakesAndLocksOnlyTheRear) {
  CarRig rig;
  rig.car->controllable = true;
  rig.Floor(1);
  rig.Run(4);
  rig.Floor(0, 1);
  // The foot brake is fully pressed as well, so zero torque at the front shows that the handbrake
  // overrides it.
  rig.car->handbrakeInput = 1;
  rig.Run(0.1f);
  EXPECT_EQ(rig.wheels[0]->brakeTorque, 0);
  EXPECT_EQ(rig.wheels[1]->brakeTorque, 0);
  EXPECT_EQ(rig.wheels[2]->brakeTorque, 6000);
  EXPECT_EQ(rig.wheels[3]->brakeTorque, 6000);
}

TEST(CarControllerTest, ADriftRaceMakesAFrontDriveCarRearDriveWithoutSteerHelp) {
  CarRig rig;
  auto& race = rig.world.CreateObject("Race").AddComponent<Kestrel::RaceManager>();
  Kestrel::RaceManager::instance = &race;
  race._raceType = Kestrel::RaceManager::RaceType::Drift;
  rig.car->_propulsion = Car_Controller::Propulsion::FWD;
  LogCapture log;
  rig.Run(0.1f);
  EXPECT_EQ(rig.car->_propulsion, Car_Controller::Propulsion::RWD);
  EXPECT_TRUE(log.Contains("Setting propulsion to RWD for the drift race"));
  EXPECT_EQ(rig.car->steerHelper, 0);
  EXPECT_EQ(rig.car->traction, 0);
  // The pointer is static and would outlive the race object in this rig's world. The checks above
  // are EXPECTs, so a failed one still lets this line run.
  Kestrel::RaceManager::instance = nullptr;
}

TEST(CarControllerTest, AMissingWheelComponentIsReportedAndTheCarStaysStill) {
  // Declared before the rig, so messages logged while the car is being built are caught too.
  LogCapture log;
  CarRig rig(false);
  rig.car->controllable = true;
  rig.Floor(1);
  rig.Run(1);
  EXPECT_TRUE(log.Contains("RL_WheelCollider has no Wheels component"));
  EXPECT_EQ(rig.car->currentSpeed, 0);
}

}  // namespace
