/*
 * Puts rigid bodies through short simulated scenes and checks where they end up and how they move.
 * The tests build objects with the fixture's helpers, give a body a push, a pose or a flag,
 * advance time, then read the transform, the body or a raycast. A push or MovePosition shows in
 * the motion only after the next step. Step(seconds) runs many fixed steps; world.Step(0.02f) runs
 * one, for checks tied to a single step.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// The lower face starts 10 m up, so the fall takes about 1.4 s and the rest of the 3 s is for
// settling. At rest the centre is half the box's height above the ground.
TEST_F(PhysicsTest, DroppedBoxComesToRestOnTheGround) {
  Ground(0.0f);
  SceneObject& box = Box("Box", {0, 10.5f, 0});
  Step(3.0f);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.01f);
  EXPECT_LT(box.GetComponent<RigidBody>()->velocity().magnitude(), 0.05f);
}

TEST_F(PhysicsTest, FallingBodyFollowsGravity) {
  SceneObject& ball = Ball("Ball", {0, 100, 0});
  Step(1.0f);  // 50 steps of 0.02 s, semi-implicit Euler
  const float v = ball.GetComponent<RigidBody>()->velocity().y;
  EXPECT_NEAR(v, -9.81f, 1e-3f);
  // Velocity is updated before position, so step k moves the ball by 9.81 * 0.02 * 0.02 * k. Over
  // 50 steps that adds up to 5.003 m; the exact parabola gives 4.905 m and would miss the
  // tolerance.
  EXPECT_NEAR(ball.transform().position().y, 100.0f - 9.81f * 0.02f * 0.02f * (50 * 51 / 2), 1e-3f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one step of 0.02 s with a push of 10 on a 2 kg body
  } cases[] = {{ForceMode::Force, 10.0f / 2 * 0.02f},
               {ForceMode::Acceleration, 10.0f * 0.02f},
               {ForceMode::Impulse, 10.0f / 2},
               {ForceMode::VelocityChange, 10.0f}};
  // Force divides by mass and scales by the step (0.1 m/s), Acceleration only scales by the step
  // (0.2), Impulse only divides by mass (5), VelocityChange does neither (10). A new World per
  // case keeps one push from adding to the next.
  for (const Case& c : cases) {
    World w;
    SceneObject& o = w.CreateObject("Body");
    o.AddComponent<SphereCollider>();
    auto& rb = o.AddComponent<RigidBody>();
    rb.mass = 2.0f;
    rb.useGravity = false;
    rb.angularDrag = 0;
    rb.AddForce({10, 0, 0}, c.mode);
    w.Step(0.02f);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
  }
}

TEST_F(PhysicsTest, ConstraintsFreezeAxes) {
  SceneObject& o = Ball("Ball", {0, 5, 0});
  auto& rb = *o.GetComponent<RigidBody>();
  rb.constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
  rb.AddForce({1, 0, 0}, ForceMode::VelocityChange);
  rb.AddTorque({0, 5, 0}, ForceMode::VelocityChange);
  Step(1.0f);
  EXPECT_NEAR(o.transform().position().y, 5.0f, 1e-5f);
  EXPECT_GT(o.transform().position().x, 0.9f);
  EXPECT_NEAR(Quaternion::Angle(o.transform().rotation(), Quaternion::identity()), 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, DragAndMaximumSpinAreHonoured) {
  SceneObject& o = Ball("Ball", {0, 5, 0});
  auto& rb = *o.GetComponent<RigidBody>();
  rb.useGravity = false;
  rb.drag = 1.0f;
  rb.maxAngularVelocity = 2.0f;
  rb.set_velocity({10, 0, 0});
  rb.set_angularVelocity({0, 50, 0});
  // One step only, because drag compounds: 10 m/s loses 1.0 * 0.02 of itself and becomes 9.8. The
  // spin of 50 is cut to the limit of 2.
  world.Step(0.02f);
  EXPECT_NEAR(rb.velocity().x, 10.0f * (1 - 0.02f), 1e-3f);
  EXPECT_NEAR(rb.angularVelocity().magnitude(), 2.0f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicMovePositionFollowsThePathExactly) {
  SceneObject& o = Box("Lift", {0, 0, 0});
  auto& rb = *o.GetComponent<RigidBody>();
  rb.set_isKinematic(true);
  // Checked after every step, so a body that trails its target by one step fails at once: that lag
  // would be at least 0.05 m.
  for (int i = 1; i <= 100; ++i) {
    const Vector3 target{0.05f * i, 0.02f * i, std::sin(i * 0.1f)};
    rb.MovePosition(target);
    rb.MoveRotation(Quaternion::Euler(0, i * 1.0f, 0));
    world.Step(0.02f);
    ASSERT_NEAR(Vector3::Distance(o.transform().position(), target), 0.0f, 1e-5f) << i;
    ASSERT_NEAR(Quaternion::Angle(o.transform().rotation(), Quaternion::Euler(0, i * 1.0f, 0)), 0.0f, 1e-2f);
  }
}

TEST_F(PhysicsTest, SwitchingToKinematicAndBackMidRun) {
  Ground(0.0f);
  SceneObject& box = Box("Box", {0, 10, 0});
  auto& rb = *box.GetComponent<RigidBody>();
  Step(0.5f);
  rb.set_isKinematic(true);  // a replay takes the body over: it stops where it is
  const float held = box.transform().position().y;
  Step(0.5f);
  EXPECT_NEAR(box.transform().position().y, held, 1e-5f);
  // The first move jumps from the held height, about 8.7 m, to y = 5; the others slide 0.2 m a
  // step along x, reaching 5 m after 25 steps.
  for (int i = 1; i <= 25; ++i) {
    rb.MovePosition({0.2f * i, 5, 0});
    world.Step(0.02f);
  }
  EXPECT_NEAR(Vector3::Distance(box.transform().position(), {5, 5, 0}), 0.0f, 1e-5f);
  rb.set_isKinematic(false);  // and hands it back: it falls from there onto the ground
  // The moves above ran at 0.2 m per 0.02 s, or 10 m/s. With the velocity cleared the box drops
  // straight down, so x can still be checked against 5.
  rb.set_velocity(Vector3::zero());
  Step(3.0f);
  EXPECT_NEAR(box.transform().position().x, 5.0f, 0.01f);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.01f);
}

TEST_F(PhysicsTest, KinematicLiftCarriesADynamicRider) {
  SceneObject& lift = Box("Lift", {0, 0, 0}, {4, 1, 4});
  auto& rb = *lift.GetComponent<RigidBody>();
  rb.set_isKinematic(true);
  // The lift's top is at 0.5, so the rider starts in contact with it. The lift climbs 2 m in 100
  // steps and must take the rider from 1.0 to 3.0.
  SceneObject& rider = Box("Rider", {0, 1.0f, 0});
  for (int i = 1; i <= 100; ++i) {
    rb.MovePosition({0, 0.02f * i, 0});
    world.Step(0.02f);
  }
  EXPECT_NEAR(rider.transform().position().y, 3.0f, 0.05f);
}

TEST_F(PhysicsTest, TeleportedBodyStartsFromItsNewPose) {
  Ground(0.0f);
  SceneObject& box = Box("Box", {0, 0.5f, 0});
  Step(0.5f);
  // Written to the transform, not through the body: the next step has to take this pose over
  // instead of putting the old one back.
  box.transform().set_position({20, 3.5f, 0});
  world.Step(0.02f);
  EXPECT_NEAR(box.transform().position().x, 20.0f, 1e-4f);
  Step(2.0f);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.01f);
}

TEST_F(PhysicsTest, ChildCollidersMakeOneCompoundBody) {
  Ground(0.0f);
  SceneObject& car = world.CreateObject("Car");
  car.transform().set_position({0, 2, 0});
  // Only the parent has a RigidBody; the feet bring just colliders. They are 0.5 m high and
  // centred on the parent's height, so it rests at 0.25.
  car.AddComponent<RigidBody>().mass = 10;
  for (float x : {-2.0f, 2.0f}) {
    SceneObject& foot = world.CreateObject("Foot", &car.transform());
    foot.transform().set_localPosition({x, 0, 0});
    foot.AddComponent<BoxCollider>().set_size({0.5f, 0.5f, 0.5f});
  }
  Step(3.0f);
  // Rests level on both feet: one body, not two falling boxes.
  EXPECT_NEAR(car.transform().position().y, 0.25f, 0.01f);
  EXPECT_NEAR(car.transform().localEulerAngles().z, 0.0f, 0.5f);
  EXPECT_NEAR(car.GetComponent<RigidBody>()->worldCenterOfMass().x, 0.0f, 1e-3f);
}

// A collider put under a body, and one taken out from under it, change body with their parent:
// the first is then part of the body, the second a fixed collider of its own. A collider whose
// holder (not itself) changes parent changes body too.
TEST_F(PhysicsTest, ACollidersBodyFollowsItsParent) {
  SceneObject& body = Box("Body", {0, 10, 0});
  SceneObject& post = world.CreateObject("Post");
  post.transform().set_position({5, 10, 0});
  post.AddComponent<BoxCollider>();
  SceneObject& rack = world.CreateObject("Rack");
  SceneObject& crate = world.CreateObject("Crate", &rack.transform());
  crate.transform().set_position({10, 10, 0});
  crate.AddComponent<BoxCollider>();
  SceneObject& fin = world.CreateObject("Fin", &body.transform());
  fin.transform().set_localPosition({-5, 0, 0});
  fin.AddComponent<BoxCollider>();
  Step(0.2f);  // settled into the world as they stand
  post.transform().SetParent(&body.transform(), true);
  fin.transform().SetParent(nullptr, true);
  Step(0.1f);  // a step between the moves, so that each is picked up on its own
  rack.transform().SetParent(&body.transform(), true);
  // The fin stands fixed from here on, so this height must still hold at the end, while the body
  // drops about 2.7 m more.
  const float left = fin.transform().position().y;
  Step(0.5f);
  const RigidBody* rigid = body.GetComponent<RigidBody>();
  const auto onPost = physics().Raycast({5, 20, 0}, Vector3::down(), 50.0f);
  ASSERT_TRUE(onPost.has_value());
  EXPECT_EQ(onPost->rigidbody, rigid);
  EXPECT_NEAR(onPost->point.y, post.transform().position().y + 0.5f, 1e-3f);
  const auto onCrate = physics().Raycast({10, 20, 0}, Vector3::down(), 50.0f);
  ASSERT_TRUE(onCrate.has_value());
  EXPECT_EQ(onCrate->rigidbody, rigid);
  EXPECT_LT(crate.transform().position().y, 9.0f);  // it falls with the body
  const auto onFin = physics().Raycast({-5, 20, 0}, Vector3::down(), 50.0f);
  ASSERT_TRUE(onFin.has_value());
  EXPECT_EQ(onFin->rigidbody, nullptr);
  EXPECT_NEAR(onFin->point.y, left + 0.5f, 1e-3f);
  EXPECT_LT(body.transform().position().y, left - 1.0f);  // the body fell on without it
}

TEST_F(PhysicsTest, SleepingAndWaking) {
  Ground(0.0f);
  SceneObject& box = Box("Box", {0, 0.5f, 0});
  auto& rb = *box.GetComponent<RigidBody>();
  Step(4.0f);
  EXPECT_TRUE(rb.IsSleeping());
  // The push wakes the body at once, before any step. In 0.2 s it then rises about 1.8 m.
  rb.AddForce({0, 10, 0}, ForceMode::VelocityChange);
  EXPECT_FALSE(rb.IsSleeping());
  Step(0.2f);
  EXPECT_GT(box.transform().position().y, 1.0f);
}

}  // namespace
}  // namespace physics_test
