#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "PhysicsFixture.h"
#include "engine/math/Mathf.h"
#include "engine/physics/WheelCollider.h"

namespace physics_test {
namespace {

// A 1,500 kg test car: 2.7 m wheelbase, 1.6 m track, 0.35 m wheels, soft suspension.
struct TestCar {
  SceneObject* root = nullptr;
  RigidBody* body = nullptr;
  WheelCollider* wheels[4] = {};  // FL, FR, RL, RR

  static constexpr float kWheelbase = 2.7f;

  TestCar(World& world, Vector3 position, Quaternion rotation = Quaternion::identity()) {
    root = &world.CreateObject("Car");
    root->transform().SetPositionAndRotation(position, rotation);
    SceneObject& shell = world.CreateObject("Shell", &root->transform());
    auto& box = shell.AddComponent<BoxCollider>();
    box.set_size({1.8f, 0.6f, 4.2f});
    box.set_center({0, 0.9f, 0});
    body = &root->AddComponent<RigidBody>();
    body->mass = 1500;
    body->set_centerOfMass({0, 0.3f, 0});
    const char* names[] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i) {
      SceneObject& w = world.CreateObject(names[i], &root->transform());
      w.transform().set_localPosition({i % 2 == 0 ? -0.8f : 0.8f, 0.4f, i < 2 ? 1.35f : -1.35f});
      auto& wheel = w.AddComponent<WheelCollider>();
      wheel.radius = 0.35f;
      wheel.mass = 20;
      wheel.suspensionDistance = 0.3f;
      wheels[i] = &wheel;
    }
  }
  void Motor(float torque) { wheels[2]->motorTorque = wheels[3]->motorTorque = torque; }
  void Brake(float torque) {
    for (auto* w : wheels) w->brakeTorque = torque;
  }
  void Steer(float degrees) { wheels[0]->steerAngle = wheels[1]->steerAngle = degrees; }
  float forwardSpeed() const { return Vector3::Dot(body->velocity(), root->transform().forward()); }
};

class WheelTest : public PhysicsTest {
 protected:
  TestCar& Car(Vector3 position = {0, 0.12f, 0}) {
    if (!car_) {
      Ground(0.0f, 500.0f);
      car_ = std::make_unique<TestCar>(world, position);
    }
    return *car_;
  }
  std::unique_ptr<TestCar> car_;
};

TEST_F(WheelTest, CarSettlesOnItsSuspensionWithoutDrifting) {
  TestCar& car = Car();
  Step(2.0f);
  const Vector3 settled = car.root->transform().position();
  for (auto* w : car.wheels) {
    EXPECT_TRUE(w->isGrounded());
    // The target position (half the travel) carries the sprung weight.
    EXPECT_NEAR(w->compression(), 0.15f, 0.01f);
    EXPECT_NEAR(w->sprungMass(), 375.0f, 1.0f);
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_NEAR(hit.force, 375.0f * 9.81f, 40.0f);
  }
  Step(10.0f);
  EXPECT_LT(Vector3::Distance(car.root->transform().position(), settled), 0.01f);
  EXPECT_LT(car.body->velocity().magnitude(), 0.01f);
}

// A wheel keeps the body it hangs from, and a body its list of wheels, only while the hierarchy
// stands: a wheel moved to another car, given a body of its own, or left by that body again
// hangs from the right body in the next step, and each body's weight is shared out anew.
TEST_F(WheelTest, WheelsFollowTheirBodyThroughHierarchyChanges) {
  Ground(0.0f, 500.0f);
  TestCar a(world, {0, 0.12f, 0});
  TestCar b(world, {10, 0.12f, 0});
  b.body->mass = 3000;
  auto shared = [](std::initializer_list<WheelCollider*> wheels) {
    float total = 0;
    for (const WheelCollider* w : wheels) total += w->sprungMass();
    return total;
  };
  Step(0.5f);
  ASSERT_EQ(a.wheels[3]->attachedRigidbody(), a.body);
  EXPECT_NEAR(shared({a.wheels[0], a.wheels[1], a.wheels[2], a.wheels[3]}), 1500.0f, 1.0f);

  WheelCollider* moved = a.wheels[3];
  moved->transform().SetParent(&b.root->transform(), false);
  moved->transform().set_localPosition({0, 0.4f, -1.35f});
  Step(0.1f);
  EXPECT_EQ(moved->attachedRigidbody(), b.body);
  EXPECT_NEAR(shared({a.wheels[0], a.wheels[1], a.wheels[2]}), 1500.0f, 1.0f);
  EXPECT_NEAR(shared({b.wheels[0], b.wheels[1], b.wheels[2], b.wheels[3], moved}), 3000.0f, 1.0f);

  auto& own = moved->gameObject().AddComponent<RigidBody>();
  own.mass = 50;
  Step(0.1f);
  EXPECT_EQ(moved->attachedRigidbody(), &own);
  EXPECT_NEAR(moved->sprungMass(), 50.0f, 0.01f);
  EXPECT_NEAR(shared({b.wheels[0], b.wheels[1], b.wheels[2], b.wheels[3]}), 3000.0f, 1.0f);

  world.Destroy(own);
  Step(0.1f);
  EXPECT_EQ(moved->attachedRigidbody(), b.body);
  EXPECT_NEAR(shared({b.wheels[0], b.wheels[1], b.wheels[2], b.wheels[3], moved}), 3000.0f, 1.0f);
}

TEST_F(WheelTest, AcceleratesUnderMotorTorqueAndStopsUnderBrakes) {
  TestCar& car = Car();
  Step(1.0f);
  car.Motor(600);
  Step(4.0f);
  const float speed = car.forwardSpeed();
  // 1,200 N m through 0.35 m wheels on 1,540 kg (with the wheels' inertia): about 2.2 m/s^2.
  EXPECT_GT(speed, 7.0f);
  EXPECT_LT(speed, 10.0f);
  EXPECT_LT(std::abs(car.root->transform().position().x), 0.05f);  // straight on
  const float rollingRpm = speed / (2 * 3.14159265f * 0.35f) * 60.0f;
  EXPECT_NEAR(car.wheels[0]->rpm(), rollingRpm, 0.03f * rollingRpm);  // free front wheel rolls
  WheelHit hit;
  ASSERT_TRUE(car.wheels[2]->GetGroundHit(hit));
  EXPECT_GT(hit.forwardSlip, 0.0f);
  EXPECT_LT(hit.forwardSlip, 0.2f);

  car.Motor(0);
  car.Brake(2000);
  Step(3.0f);
  EXPECT_LT(std::abs(car.forwardSpeed()), 0.02f);
  const Vector3 stopped = car.root->transform().position();
  Step(3.0f);
  EXPECT_LT(Vector3::Distance(car.root->transform().position(), stopped), 0.01f);
}

TEST_F(WheelTest, RpmAndDirectionReverseWithNegativeTorque) {
  TestCar& car = Car();
  Step(1.0f);
  car.Motor(-400);
  Step(2.0f);
  EXPECT_LT(car.forwardSpeed(), -1.0f);
  for (auto* w : car.wheels) EXPECT_LT(w->rpm(), 0.0f);
}

TEST_F(WheelTest, TurnRadiusIsNearTheBicycleModelAtLowSpeed) {
  TestCar& car = Car();
  Step(1.0f);
  const float steer = 10.0f;
  car.Steer(steer);
  car.Motor(150);
  Step(4.0f);
  car.Motor(40);  // hold a walking pace
  Step(2.0f);
  const float yawRate = car.body->angularVelocity().y;
  const float speed = car.body->velocity().magnitude();
  ASSERT_GT(speed, 1.0f);
  ASSERT_LT(speed, 6.0f);
  EXPECT_GT(yawRate, 0.0f);  // positive steer turns right (clockwise seen from above)
  const float radius = speed / yawRate;
  const float bicycle = TestCar::kWheelbase / std::tan(steer * 3.14159265f / 180.0f);
  EXPECT_NEAR(radius, bicycle, 0.1f * bicycle);
}

TEST_F(WheelTest, DrivenWheelsReportForwardSlipWhenTheySpin) {
  TestCar& car = Car();
  Step(1.0f);
  car.Motor(4000);
  Step(0.5f);
  WheelHit rear, front;
  ASSERT_TRUE(car.wheels[2]->GetGroundHit(rear));
  ASSERT_TRUE(car.wheels[0]->GetGroundHit(front));
  EXPECT_GT(rear.forwardSlip, 1.0f);
  EXPECT_LT(std::abs(front.forwardSlip), 0.1f);
  EXPECT_GT(car.wheels[2]->rpm(), 2.0f * car.wheels[0]->rpm());
}

TEST_F(WheelTest, SlidingCarReportsSidewaysSlip) {
  TestCar& car = Car();
  Step(1.0f);
  car.body->set_velocity({8, 0, 8});  // drifting 45 degrees to the right of its heading
  world.Step(0.02f);
  WheelHit hit;
  ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
  EXPECT_GT(hit.sidewaysSlip, 0.6f);
  EXPECT_NEAR(hit.sidewaysDir.x, 1.0f, 1e-3f);
  Step(3.0f);
  EXPECT_LT(std::abs(Vector3::Dot(car.body->velocity(), car.root->transform().right())), 0.05f);
}

TEST_F(WheelTest, BrakedCarDoesNotCreepOnATenPercentSlope) {
  SceneObject& slope = world.CreateObject("Slope");
  const float pitch = std::atan(0.1f) * 180.0f / 3.14159265f;
  slope.transform().set_rotation(Quaternion::Euler(-pitch, 0, 0));  // rising towards +z
  slope.transform().set_position(slope.transform().rotation() * Vector3{0, -0.5f, 0});
  slope.AddComponent<BoxCollider>().set_size({100, 1, 100});
  TestCar car(world, {0, 0.15f, 0}, Quaternion::Euler(-pitch, 0, 0));
  car.Brake(1500);
  Step(2.0f);
  const Vector3 parked = car.root->transform().position();
  Step(10.0f);
  EXPECT_LT(Vector3::Distance(car.root->transform().position(), parked), 0.01f);
  car.Brake(0);
  Step(3.0f);
  EXPECT_LT(car.root->transform().position().z, parked.z - 1.0f);  // rolls back once released
}

TEST_F(WheelTest, WheelRaysIgnoreTheOwnCarAndObeyTheMatrix) {
  world.layers().SetName(9, "Track");
  world.layers().SetCollide(9, 0, false);
  SceneObject& ground = Ground(0.0f);
  ground.set_layer(9);
  // A shelf of the car's own layer under the wheels would be hit; the track is not touched.
  TestCar car(world, {0, 0.12f, 0});
  Step(0.2f);
  for (auto* w : car.wheels) EXPECT_FALSE(w->isGrounded());
  world.layers().SetCollide(9, 0, true);
  car.root->transform().set_position({0, 0.12f, 0});
  car.body->set_velocity({0, 0, 0});
  Step(0.5f);
  for (auto* w : car.wheels) {
    EXPECT_TRUE(w->isGrounded());
    WheelHit hit;
    w->GetGroundHit(hit);
    EXPECT_EQ(hit.collider, ground.GetComponent<BoxCollider>());
  }
}

TEST_F(WheelTest, WorldPoseFollowsSuspensionSteerAndSpin) {
  TestCar& car = Car();
  Step(2.0f);
  Vector3 position;
  Quaternion rotation;
  car.wheels[0]->GetWorldPose(position, rotation);
  EXPECT_NEAR(position.y, 0.35f, 0.01f);  // resting on the ground
  car.Steer(20);
  world.Step(0.02f);
  car.wheels[0]->GetWorldPose(position, rotation);
  EXPECT_NEAR((rotation * Vector3::forward()).x, std::sin(20 * 3.14159265f / 180), 0.02f);
}

TEST(WheelFrictionCurve, RisesToTheExtremumThenFallsToTheAsymptote) {
  const WheelFrictionCurve curve{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  struct Case {
    float slip, grip;
  } cases[] = {{0.0f, 0.0f},  {0.2f, 0.75f}, {0.4f, 1.0f}, {-0.4f, 1.0f},
               {0.6f, 0.75f}, {0.8f, 0.5f},  {3.0f, 0.5f}};
  for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.slip), c.grip, 1e-5f) << c.slip;
  float last = 0;
  for (float s = 0.01f; s <= 0.4f; s += 0.01f) {
    EXPECT_GT(curve.Evaluate(s), last) << s;  // grip builds all the way to the peak
    last = curve.Evaluate(s);
  }
}

// A 12-tonne city bus: 6 m wheelbase, 2.1 m track, 0.5 m wheels, stiff springs and a high,
// rear-heavy centre of mass; rear-wheel drive.
struct TestBus {
  SceneObject* root = nullptr;
  RigidBody* body = nullptr;
  WheelCollider* wheels[4] = {};  // FL, FR, RL, RR
  static constexpr float kWheelbase = 6.0f;

  TestBus(World& world, Vector3 position) {
    root = &world.CreateObject("Bus");
    root->transform().set_position(position);
    SceneObject& shell = world.CreateObject("Shell", &root->transform());
    auto& box = shell.AddComponent<BoxCollider>();
    box.set_size({2.5f, 2.6f, 11.0f});
    box.set_center({0, 1.9f, -0.5f});
    body = &root->AddComponent<RigidBody>();
    body->mass = 12000;
    body->set_centerOfMass({0, 1.0f, -1.2f});
    const char* names[] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i) {
      SceneObject& w = world.CreateObject(names[i], &root->transform());
      w.transform().set_localPosition({i % 2 == 0 ? -1.05f : 1.05f, 0.6f, i < 2 ? 2.2f : -3.8f});
      auto& wheel = w.AddComponent<WheelCollider>();
      wheel.radius = 0.5f;
      wheel.mass = 120;
      wheel.suspensionDistance = 0.25f;
      wheel.suspensionSpring = {250000.0f, 30000.0f, 0.5f};
      wheels[i] = &wheel;
    }
  }
  void Motor(float torque) { wheels[2]->motorTorque = wheels[3]->motorTorque = torque; }
  void Brake(float torque) {
    for (auto* w : wheels) w->brakeTorque = torque;
  }
  void Steer(float degrees) { wheels[0]->steerAngle = wheels[1]->steerAngle = degrees; }
  float forwardSpeed() const { return Vector3::Dot(body->velocity(), root->transform().forward()); }
};

TEST_F(PhysicsTest, HeavyLongBusSettlesDrivesTurnsAndStops) {
  Ground(0.0f, 500.0f);
  TestBus bus(world, {0, 0.1f, 0});
  Step(2.0f);
  // The rear axle, nearer the centre of mass, carries more of the weight.
  EXPECT_GT(bus.wheels[2]->sprungMass(), bus.wheels[0]->sprungMass());
  EXPECT_NEAR(bus.wheels[0]->sprungMass() * 2 + bus.wheels[2]->sprungMass() * 2, 12000.0f, 1.0f);
  for (auto* w : bus.wheels) EXPECT_NEAR(w->compression(), 0.125f, 0.01f);
  const Vector3 settled = bus.root->transform().position();
  Step(5.0f);
  EXPECT_LT(Vector3::Distance(bus.root->transform().position(), settled), 0.01f);

  bus.Motor(6000);
  Step(8.0f);
  EXPECT_GT(bus.forwardSpeed(), 8.0f);
  EXPECT_LT(std::abs(bus.root->transform().position().x), 0.1f);
  EXPECT_LT(std::abs(Mathf::DeltaAngle(bus.root->transform().eulerAngles().x, 0.0f)), 2.0f);  // no wheelie

  // Slow right turn at a walking pace: close to the bicycle model's radius.
  bus.Motor(0);
  bus.Brake(8000);
  Step(4.0f);
  bus.Brake(0);
  const float steer = 15.0f;
  bus.Steer(steer);
  bus.Motor(1200);
  Step(6.0f);
  const float speed = bus.body->velocity().magnitude();
  ASSERT_GT(speed, 1.0f);
  ASSERT_LT(speed, 6.0f);
  const float radius = speed / bus.body->angularVelocity().y;
  // The bicycle radius is measured at the rear axle, where the body turns without sliding.
  const float bicycle = TestBus::kWheelbase / std::tan(steer * 3.14159265f / 180.0f);
  EXPECT_NEAR(radius, bicycle, 0.12f * bicycle);

  bus.Steer(0);
  bus.Motor(0);
  bus.Brake(20000);
  Step(4.0f);
  EXPECT_LT(bus.body->velocity().magnitude(), 0.02f);
  const Vector3 stopped = bus.root->transform().position();
  Step(3.0f);
  EXPECT_LT(Vector3::Distance(bus.root->transform().position(), stopped), 0.01f);
}

// Springs and dampers from soft to very stiff settle at a 0.02 s step instead of shaking apart.
TEST_F(PhysicsTest, StiffSuspensionStaysStableAtTheFixedStep) {
  struct Case {
    float spring, damper;
  } cases[] = {{15000, 1500}, {35000, 4500}, {120000, 3000}, {300000, 20000}, {600000, 60000}};
  for (const Case& c : cases) {
    World w;
    SceneObject& g = w.CreateObject("Ground");
    g.transform().set_position({0, -0.5f, 0});
    g.AddComponent<BoxCollider>().set_size({200, 1, 200});
    TestCar car(w, {0, 0.3f, 0});  // dropped from 18 cm
    for (auto* wheel : car.wheels) wheel->suspensionSpring = {c.spring, c.damper, 0.5f};
    float worst = 0;
    for (int i = 0; i < 250; ++i) {
      w.Step(0.02f);
      if (i >= 150) worst = std::max(worst, car.body->velocity().magnitude());
    }
    EXPECT_LT(worst, 0.02f) << "spring " << c.spring << " damper " << c.damper;
    EXPECT_NEAR(car.wheels[0]->compression(), 0.15f, 0.02f) << "spring " << c.spring;
  }
}

// Drives a fixed programme of inputs and returns where the car ends up.
Vector3 DriveProgramme(float seconds) {
  World world;
  SceneObject& g = world.CreateObject("Ground");
  g.transform().set_position({0, -0.5f, 0});
  g.AddComponent<BoxCollider>().set_size({1000, 1, 1000});
  TestCar car(world, {0, 0.12f, 0});
  const int steps = static_cast<int>(seconds / 0.02f);
  for (int i = 0; i < steps; ++i) {
    car.Motor(i % 500 < 300 ? 500.0f : 0.0f);
    car.Brake(i % 500 >= 400 ? 800.0f : 0.0f);
    car.Steer(15.0f * std::sin(i * 0.01f));
    world.Step(0.02f);
  }
  return car.root->transform().position();
}

TEST(WheelDeterminism, SameInputsGiveTheSameTrajectoryBitForBit) {
  const Vector3 a = DriveProgramme(60.0f);
  const Vector3 b = DriveProgramme(60.0f);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
  EXPECT_GT(a.magnitude(), 20.0f);  // it did go somewhere
}

}  // namespace
}  // namespace physics_test
