/*
 * Runs small scenes step by step and checks who hears about a contact, what the report contains,
 * and how layers and materials change the outcome. ContactLog components collect events as text
 * such as "Enter:Ball", and the tests compare those lists after letting simulated time pass. Step
 * takes seconds and advances in steps of 0.02 s, while world.Step makes a single step where the
 * exact moment matters. Expected times, speeds and distances come from free fall, constant motion
 * or sliding friction.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Gives the trigger tests a ready scene with a log on each side. The pointers are null until SetUp
// has filled them.
class TriggerTest : public PhysicsTest {
 protected:
  // A static trigger cube at the origin and a ball gliding through it along x at 5 m/s.
  void SetUp() override {
    SceneObject& trigger = world.CreateObject("Trigger");
    auto& box = trigger.AddComponent<BoxCollider>();
    box.set_size({2, 2, 2});
    box.set_isTrigger(true);
    triggerLog = &trigger.AddComponent<ContactLog>();
    triggerObject = &trigger;

    SceneObject& ball = Ball("Ball", {-5, 0, 0});
    auto& rb = *ball.GetComponent<RigidBody>();
    // Without gravity the ball stays at y = 0 and its x is -5 + 5t. With a radius of 0.5 it
    // touches the box at x = -1.5 after 0.7 s and leaves at x = 1.5 after 1.3 s.
    rb.useGravity = false;
    rb.set_velocity({5, 0, 0});
    ballLog = &ball.AddComponent<ContactLog>();
  }
  ContactLog* triggerLog = nullptr;
  ContactLog* ballLog = nullptr;
  SceneObject* triggerObject = nullptr;
};

TEST_F(TriggerTest, PassingThroughGivesOneEnterAndOneExitToBothSides) {
  // The ball's center is at -2.5 now and its front at -2, still 1 m short of the box.
  Step(0.5f);
  EXPECT_TRUE(triggerLog->events.empty());
  Step(0.5f);  // the ball is inside now
  EXPECT_EQ(triggerLog->events, std::vector<std::string>{"Enter:Ball"});
  EXPECT_EQ(ballLog->events, std::vector<std::string>{"Enter:Trigger"});
  const int staysInside = triggerLog->stays;
  Step(0.1f);
  EXPECT_EQ(triggerLog->stays, staysInside + 5);  // every step while overlapping
  EXPECT_EQ(ballLog->lastStay, "Trigger");
  Step(1.5f);
  EXPECT_EQ(triggerLog->events, (std::vector<std::string>{"Enter:Ball", "Exit:Ball"}));
  EXPECT_EQ(ballLog->events, (std::vector<std::string>{"Enter:Trigger", "Exit:Trigger"}));
  // Inside for about (2 m + 1 m of ball) / 5 m/s = 0.6 s = 30 steps.
  EXPECT_NEAR(triggerLog->stays, 29, 2);
}

TEST_F(TriggerTest, TriggerOnAnInactiveObjectDeliversNothing) {
  triggerObject->SetActive(false);
  // Three seconds would carry the ball far beyond the box, so the empty logs are not a matter of
  // timing.
  Step(3.0f);
  EXPECT_TRUE(ballLog->events.empty());
  EXPECT_EQ(ballLog->stays, 0);
  EXPECT_TRUE(triggerLog->events.empty());
}

TEST_F(TriggerTest, DisabledListenerHearsNothingButOthersDo) {
  // Only this listener is switched off. The trigger itself keeps working, so the ball still gets
  // both events.
  triggerLog->set_enabled(false);
  Step(3.0f);
  EXPECT_TRUE(triggerLog->events.empty());
  EXPECT_EQ(ballLog->events, (std::vector<std::string>{"Enter:Trigger", "Exit:Trigger"}));
}

TEST_F(TriggerTest, LayerChangeInsideTheTriggerExitsAndEntersAgain) {
  const int ghost = 8;
  world.layers().SetName(ghost, "Ghost");
  // Only the pair of layer 8 and layer 0 is switched off, so moving the ball to layer 8 parts it
  // from the trigger.
  world.layers().SetCollide(ghost, 0, false);
  SceneObject& ball = *world.Find("Ball");
  ball.GetComponent<RigidBody>()->set_velocity({1, 0, 0});  // slow enough to stay inside a while
  // At 1 m/s the ball is now at x = -0.9, inside since -1.5. It would not leave by itself before x
  // = 1.5, so the events that follow come from the layer changes.
  Step(4.1f);
  ASSERT_EQ(triggerLog->events, std::vector<std::string>{"Enter:Ball"});
  ball.set_layer(ghost);
  // One step is enough for the change to be noticed, and the exit is reported although the shapes
  // still overlap.
  world.Step(0.02f);
  EXPECT_EQ(triggerLog->events, (std::vector<std::string>{"Enter:Ball", "Exit:Ball"}));
  EXPECT_EQ(ballLog->events, (std::vector<std::string>{"Enter:Trigger", "Exit:Trigger"}));
  const int stays = triggerLog->stays;
  Step(0.2f);
  EXPECT_EQ(triggerLog->stays, stays);  // a ghost is not inside anything
  ball.set_layer(0);
  world.Step(0.02f);
  EXPECT_EQ(triggerLog->events, (std::vector<std::string>{"Enter:Ball", "Exit:Ball", "Enter:Ball"}));
}

TEST_F(PhysicsTest, HooksReachTheRigidBodysObjectWhenTheColliderIsOnAChild) {
  SceneObject& trigger = world.CreateObject("Trigger");
  auto& box = trigger.AddComponent<BoxCollider>();
  box.set_size({2, 2, 2});
  box.set_isTrigger(true);

  SceneObject& car = world.CreateObject("Car");
  car.transform().set_position({0, 5, 0});
  auto& carLog = car.AddComponent<ContactLog>();
  car.AddComponent<RigidBody>();
  // The collider sits on the child and the body on the parent. Both objects carry a log, and both
  // are expected to hear the same events.
  SceneObject& shell = world.CreateObject("Shell", &car.transform());
  auto& shellLog = shell.AddComponent<ContactLog>();
  shell.AddComponent<BoxCollider>();
  // Two seconds of free fall cover about 19.6 m, from y = 5 to well below the trigger.
  Step(2.0f);  // falls through the trigger
  EXPECT_EQ(carLog.events, (std::vector<std::string>{"Enter:Trigger", "Exit:Trigger"}));
  EXPECT_EQ(shellLog.events, (std::vector<std::string>{"Enter:Trigger", "Exit:Trigger"}));
}

TEST_F(PhysicsTest, CollisionEntryReportsImpactSpeedAndContactsOnTheFace) {
  SceneObject& ground = Ground(0.0f);
  auto& groundLog = ground.AddComponent<ContactLog>();
  const float drop = 5.0f;
  // The center starts one radius above the drop height, so the ball's lowest point falls 5 m.
  SceneObject& ball = Ball("Ball", {0, drop + 0.5f, 0});
  auto& ballLog = ball.AddComponent<ContactLog>();
  // The fall takes sqrt(2 * 5 / 9.81), about 1.01 s, so the landing lies within this time.
  Step(1.5f);

  ASSERT_FALSE(ballLog.collisions.empty());
  EXPECT_EQ(ballLog.events.front(), "Hit:Ground");
  EXPECT_EQ(groundLog.events.front(), "Hit:Ball");
  const Collision& hit = ballLog.collisions.front();
  // sqrt(2 g h) is about 9.9 m/s; the 5 percent margin allows for moving in discrete steps.
  const float analytic = std::sqrt(2.0f * 9.81f * drop);
  EXPECT_NEAR(hit.relativeVelocity.magnitude(), analytic, 0.05f * analytic);
  EXPECT_GT(hit.relativeVelocity.y, 0.0f);  // the ground comes up at the ball
  // The report names the other side's body, and the ground has none. The ground's own report below
  // names the ball's.
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_FALSE(hit.contacts.empty());
  for (const ContactPoint& c : hit.contacts) {
    EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
    EXPECT_NEAR(std::abs(c.point.x) + std::abs(c.point.z), 0.0f, 0.05f);
    // The normal points toward the object that receives the report: up for the ball, down for the
    // ground.
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);
  }
  const Collision& seenByGround = groundLog.collisions.front();
  EXPECT_NEAR(seenByGround.relativeVelocity.y, -hit.relativeVelocity.y, 1e-4f);
  EXPECT_EQ(seenByGround.rigidbody, ball.GetComponent<RigidBody>());
  EXPECT_NEAR(seenByGround.contacts.front().normal.y, -1.0f, 1e-3f);
  // Resting afterwards is not a new entry.
  Step(2.0f);
  EXPECT_EQ(ballLog.collisions.size(), 1u);
}

TEST_F(PhysicsTest, LayerChangeMidRunTakesEffectAtTheNextStep) {
  const int ghost = 8;
  world.layers().SetName(ghost, "Ghost");
  world.layers().SetCollide(ghost, 0, false);
  Ground(0.0f);
  SceneObject& box = Box("Box", {0, 0.5f, 0});
  Step(1.0f);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.01f);
  box.set_layer(ghost);  // a parked body falls without being woken
  Step(1.0f);
  // One second of free fall is about 4.9 m, so the box is well under the ground by now.
  EXPECT_LT(box.transform().position().y, -2.0f);  // fell through the ground
  box.set_layer(0);
  // Restoring the layer does not lift the box back, so it is placed above the ground by hand.
  box.transform().set_position({0, 3, 0});
  Step(2.0f);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.01f);
}

TEST_F(PhysicsTest, MatrixChangeIsPickedUpToo) {
  Ground(0.0f);
  SceneObject& box = Box("Box", {0, 0.5f, 0});
  Step(0.5f);
  // Both objects are on layer 0, so the layer is set not to collide with itself.
  world.layers().SetCollide(0, 0, false);
  // The body may be at rest by now. Here it is woken explicitly, unlike in the test above, where
  // changing the object's own layer was enough.
  box.GetComponent<RigidBody>()->WakeUp();
  Step(1.0f);
  EXPECT_LT(box.transform().position().y, -2.0f);
}

TEST_F(PhysicsTest, IgnoreCollisionBodyPassesThroughRacersAndRestsOnTheTrack) {
  Layers& layers = world.layers();
  const int ignore = 8, track = 9;
  layers.SetName(ignore, "IgnoreCollision");
  layers.SetName(track, "Track");
  // Only this pair is switched off; the track still holds up both the ghost and the racer.
  layers.SetCollide(ignore, 0, false);
  SceneObject& ground = Ground(0.0f);
  ground.set_layer(track);
  SceneObject& racer = Box("Racer", {0, 0.5f, 0}, {2, 1, 2}, 1000.0f);
  // The ghost starts right above the racer, whose top is at y = 1. Ending at 0.5 means it sank
  // through the racer and shares its place on the track.
  SceneObject& ghost = Box("Ghost", {0, 3.0f, 0});
  ghost.set_layer(ignore);
  auto& racerLog = racer.AddComponent<ContactLog>();
  Step(3.0f);
  EXPECT_NEAR(ghost.transform().position().y, 0.5f, 0.01f);
  EXPECT_NEAR(racer.transform().position().y, 0.5f, 0.01f);
  for (const std::string& e : racerLog.events) EXPECT_NE(e, "Hit:Ghost");
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A crate slid at 5 m/s stops after v^2 / (2 mu g): the distance shows the friction its material
// and the ground's combine to.
TEST_F(PhysicsTest, MaterialsCombineFrictionByTheStrongerMode) {
  using C = PhysicMaterialCombine;
  // When the two modes differ, one of them decides alone. Minimum wins over Average and gives 0.2,
  // Multiply wins over Average and gives 0.2 * 0.6 = 0.12, and Maximum wins over Minimum and gives
  // 0.6.
  struct Case {
    C groundMode, crateMode;
    float expected;  // combined friction of 0.2 (ground) and 0.6 (crate)
  } cases[] = {{C::Average, C::Average, 0.4f},
               {C::Minimum, C::Average, 0.2f},
               {C::Average, C::Multiply, 0.12f},
               {C::Minimum, C::Maximum, 0.6f}};
  for (const Case& c : cases) {
    // A new world per case keeps the crates of earlier cases out of the way.
    World w;
    SceneObject& ground = w.CreateObject("Ground");
    ground.transform().set_position({0, -0.5f, 0});
    auto& floor = ground.AddComponent<BoxCollider>();
    floor.set_size({200, 1, 200});
    auto ice = std::make_shared<PhysicMaterial>("Floor");
    ice->dynamicFriction = 0.2f;
    ice->frictionCombine = c.groundMode;
    floor.set_sharedMaterial(ice);
    SceneObject& crate = w.CreateObject("Crate");
    crate.transform().set_position({0, 0.5f, 0});
    auto& box = crate.AddComponent<BoxCollider>();
    auto wood = std::make_shared<PhysicMaterial>("Wood");
    wood->dynamicFriction = 0.6f;
    wood->frictionCombine = c.crateMode;
    box.set_sharedMaterial(wood);
    auto& rb = crate.AddComponent<RigidBody>();
    rb.constraints = RigidbodyConstraints::FreezeRotation;  // slides flat, never tips
    // The crate settles on the ground first, so friction acts from the start of the slide.
    for (int i = 0; i < 10; ++i) w.Step(0.02f);
    rb.set_velocity({5, 0, 0});
    // 300 steps are 6 s. The longest slide, at a friction of 0.12, needs 5 / (0.12 * 9.81), about
    // 4.2 s, to stop.
    for (int i = 0; i < 300; ++i) w.Step(0.02f);
    // 25 is the speed squared. A friction of 0.4 gives about 3.2 m and 0.12 about 10.6 m, both far
    // from the edge of the 200 m floor.
    const float analytic = 25.0f / (2.0f * c.expected * 9.81f);
    EXPECT_NEAR(crate.transform().position().x, analytic, 0.05f * analytic) << c.expected;
  }
}

TEST_F(PhysicsTest, BouncinessCombinesToo) {
  Ground(0.0f).GetComponent<BoxCollider>()->material()->bounciness = 0.0f;
  SceneObject& ball = Ball("Ball", {0, 5.5f, 0});
  // Changes made through the returned material reach the collider, so they must be in place before
  // the first step.
  auto rubber = ball.GetComponent<SphereCollider>()->material();
  rubber->bounciness = 1.0f;
  rubber->bounceCombine = PhysicMaterialCombine::Maximum;
  float highest = 0;
  // The ball lands after about 1.01 s. Tracking starts only afterwards, because the starting
  // height of 5.5 would otherwise count as the highest point; the 60 steps that follow cover the
  // next peak near 2 s.
  Step(1.2f);  // down and on the way back up
  for (int i = 0; i < 60; ++i) {
    world.Step(0.02f);
    highest = std::max(highest, ball.transform().position().y);
  }
  EXPECT_GT(highest, 4.5f);  // a full bounce, where the averaged 0.5 would reach about 1.6 m
}

}  // namespace
}  // namespace physics_test
