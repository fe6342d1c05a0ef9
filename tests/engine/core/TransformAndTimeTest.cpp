#include <gtest/gtest.h>

#include <cmath>

#include "WorldFixture.h"
#include "engine/math/Mathf.h"

namespace engine::testing {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public WorldTest {};

TEST_F(TransformTest, ChildWorldPoseFollowsParentAndInverts) {
  SceneObject& parent = world.CreateObject("P");
  parent.transform().set_position({10, 0, 0});
  parent.transform().set_rotation(Quaternion::Euler(0, 90, 0));
  parent.transform().set_localScale({2, 2, 2});
  SceneObject& child = world.CreateObject("C", &parent.transform());
  child.transform().set_localPosition({0, 0, 1});

  // Yaw 90 turns forward into right; the parent's scale doubles the offset.
  ExpectNear(child.transform().position(), {12, 0, 0});
  ExpectNear(child.transform().forward(), {1, 0, 0});
  ExpectNear(parent.transform().InverseTransformPoint(child.transform().position()), {0, 0, 1});

  parent.transform().set_position({0, 5, 0});  // moving the parent moves the child
  ExpectNear(child.transform().position(), {2, 5, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseWhenAsked) {
  SceneObject& a = world.CreateObject("A");
  a.transform().set_position({1, 2, 3});
  SceneObject& b = world.CreateObject("B");
  b.transform().set_position({5, 0, 0});
  b.transform().set_rotation(Quaternion::Euler(0, 45, 0));
  a.transform().SetParent(&b.transform());
  ExpectNear(a.transform().position(), {1, 2, 3});
  a.transform().SetParent(&b.transform(), false);  // no-op: already the parent
  a.transform().SetParent(nullptr, false);
  EXPECT_EQ(a.transform().parent(), nullptr);
}

TEST_F(TransformTest, LookAtFacesTheTarget) {
  SceneObject& a = world.CreateObject("A");
  a.transform().set_position({0, 0, 0});
  a.transform().LookAt(Vector3{3, 0, 3});
  ExpectNear(a.transform().forward(), Vector3{1, 0, 1}.normalized());
  EXPECT_NEAR(a.transform().eulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(TransformTest, PoseVersionChangesForDescendants) {
  SceneObject& parent = world.CreateObject("P");
  SceneObject& child = world.CreateObject("C", &parent.transform());
  const auto before = child.transform().poseVersion();
  parent.transform().set_position({1, 0, 0});
  EXPECT_NE(child.transform().poseVersion(), before);
}

// A parent that moves again before anyone looks below it leaves the stale subtree alone; every
// reader must still see each move: the pose, a changed version, and a scene change for a watched
// pose. Each case moves the chain root/mid/leaf, reads some of it, then moves an ancestor again.
TEST_F(TransformTest, StaleSubtreesStillReportEveryMove) {
  struct Case {
    const char* name;
    bool readLeafBetween;  // a reader looks at the leaf's version between the two moves
    bool moveMidFirst;     // the first move is the middle object's, the second the root's
    bool reparent;         // between the moves the middle object goes under another root
  };
  const Case cases[] = {
      {"two root moves, nobody looks", false, false, false},
      {"two root moves, leaf read between", true, false, false},
      {"mid moves, then root", true, true, false},
      {"mid moves, nobody looks, then root", false, true, false},
      {"root moves, subtree re-parented, new root moves", true, false, true},
      {"stale subtree re-parented, new root moves", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& root = world.CreateObject("Root");
    SceneObject& other = world.CreateObject("Other");
    other.transform().set_position({0, 0, 50});
    SceneObject& mid = world.CreateObject("Mid", &root.transform());
    mid.transform().set_localPosition({0, 1, 0});
    SceneObject& leaf = world.CreateObject("Leaf", &mid.transform());
    leaf.transform().set_localPosition({0, 0, 2});
    leaf.transform().WatchPose(true);
    const Transform& t = leaf.transform();
    ExpectNear(t.position(), {0, 1, 2});
    std::uint64_t seen = t.poseVersion();
    std::uint64_t changes = world.sceneChanges();

    if (c.moveMidFirst)
      mid.transform().set_localPosition({0, 3, 0});
    else
      root.transform().set_position({10, 0, 0});
    if (c.readLeafBetween) {
      EXPECT_NE(t.poseVersion(), seen);
      EXPECT_NE(world.sceneChanges(), changes);
      seen = t.poseVersion();
      changes = world.sceneChanges();
    }
    Transform& mover = c.reparent ? other.transform() : root.transform();
    if (c.reparent) mid.transform().SetParent(&other.transform(), false);
    mover.SetPositionAndRotation({20, 0, 0}, Quaternion::Euler(0, 90, 0));

    EXPECT_NE(t.poseVersion(), seen);
    EXPECT_NE(world.sceneChanges(), changes);
    // Yaw 90 turns the leaf's forward offset of 2 into +x.
    const float up = c.moveMidFirst ? 3.0f : 1.0f;
    ExpectNear(t.position(), {22, up, 0});
    ExpectNear(mid.transform().position(), {20, up, 0});
    // Reading settles the version until the next move.
    seen = t.poseVersion();
    EXPECT_EQ(t.poseVersion(), seen);
    leaf.transform().WatchPose(false);
    world.DestroyImmediate(root);
    world.DestroyImmediate(other);
  }
}

// The walk stops once no child with an up-to-date pose is left: children that come, go, move on
// their own or were never read must not throw that count off.
TEST_F(TransformTest, EveryChildFollowsItsParentWhateverItsSiblingsDid) {
  SceneObject& parent = world.CreateObject("P");
  SceneObject* kids[4];
  for (int i = 0; i < 4; ++i) {
    kids[i] = &world.CreateObject("C" + std::to_string(i), &parent.transform());
    kids[i]->transform().set_localPosition({static_cast<float>(i), 0, 0});
  }
  SceneObject& stranger = world.CreateObject("S");
  for (SceneObject* kid : kids) kid->transform().position();  // all up to date
  kids[1]->transform().set_localPosition({1, 5, 0});           // stale again, on its own
  world.DestroyImmediate(*kids[2]);                            // an up-to-date child leaves
  stranger.transform().SetParent(&parent.transform());         // an up-to-date child joins
  stranger.transform().position();
  for (int move = 1; move <= 3; ++move) {
    parent.transform().set_position({10.0f * move, 0, 0});
    ExpectNear(kids[0]->transform().position(), {10.0f * move, 0, 0});
    ExpectNear(kids[3]->transform().position(), {10.0f * move + 3, 0, 0});
    ExpectNear(stranger.transform().position(), {10.0f * move, 0, 0});  // joined at the origin
    if (move == 2) ExpectNear(kids[1]->transform().position(), {10.0f * move + 1, 5, 0});
  }
}

// A child that changes parent, or a sibling that goes, leaves every pose following the right
// parent: the old parent's moves no longer reach the child, the new one's do.
TEST_F(TransformTest, ChildrenFollowOnlyTheirCurrentParent) {
  SceneObject& from = world.CreateObject("From");
  SceneObject& to = world.CreateObject("To");
  to.transform().set_position({0, 0, 100});
  SceneObject* kids[3];
  for (int i = 0; i < 3; ++i) {
    kids[i] = &world.CreateObject("K" + std::to_string(i), &from.transform());
    kids[i]->transform().set_localPosition({static_cast<float>(i), 0, 0});
    kids[i]->transform().position();
  }
  kids[1]->transform().SetParent(&to.transform(), false);  // the middle one of three
  world.DestroyImmediate(*kids[2]);
  // Up to date before the moves, so that only the walk from the right parent can mark them.
  for (int i = 0; i < 2; ++i) kids[i]->transform().position();
  from.transform().set_position({0, 10, 0});
  to.transform().set_position({0, 20, 100});
  ExpectNear(kids[0]->transform().position(), {0, 10, 0});
  ExpectNear(kids[1]->transform().position(), {1, 20, 100});
  kids[1]->transform().SetParent(&from.transform(), true);
  kids[1]->transform().position();
  to.transform().set_position({0, 0, 0});
  from.transform().set_position({0, 11, 0});
  ExpectNear(kids[1]->transform().position(), {1, 21, 100});
  EXPECT_EQ(kids[1]->transform().parent(), &from.transform());
}

// A child that moves on its own, and is read again, is still reached by its parent's next move,
// with everything below it; so is a sibling that never moved.
TEST_F(TransformTest, AChildThatMovedOnItsOwnStillFollowsItsParent) {
  SceneObject& root = world.CreateObject("Root");
  SceneObject& arm = world.CreateObject("Arm", &root.transform());
  SceneObject& still = world.CreateObject("Still", &root.transform());
  SceneObject& hand = world.CreateObject("Hand", &arm.transform());
  hand.transform().position();
  still.transform().position();
  arm.transform().set_localPosition({1, 0, 0});
  ExpectNear(hand.transform().position(), {1, 0, 0});
  root.transform().set_position({0, 5, 0});
  ExpectNear(hand.transform().position(), {1, 5, 0});
  ExpectNear(still.transform().position(), {0, 5, 0});
  const auto version = still.transform().poseVersion();
  root.transform().set_position({0, 6, 0});
  EXPECT_NE(still.transform().poseVersion(), version);
  ExpectNear(hand.transform().position(), {1, 6, 0});
}

class Stepper : public Behaviour {
 public:
  int steps = 0;
  void OnPhysicsStep() override { ++steps; }
};

class TimeTest : public WorldTest {};

TEST_F(TimeTest, FixedStepsFollowScaledTimeAndStopAtScaleZero) {
  Stepper& stepper = world.CreateObject("S").AddComponent<Stepper>();
  Run(1.0f);
  EXPECT_EQ(stepper.steps, 50);  // 0.02 s steps
  world.time().set_timeScale(0);
  Run(1.0f);
  EXPECT_EQ(stepper.steps, 50);
  EXPECT_NEAR(world.time().unscaledTime(), 2.0f, 1e-3f);
  EXPECT_NEAR(world.time().time(), 1.0f, 1e-3f);
}

TEST_F(TimeTest, LongFrameIsCappedSoCatchUpStaysBounded) {
  Stepper& stepper = world.CreateObject("S").AddComponent<Stepper>();
  world.Step(5.0f);
  EXPECT_LE(stepper.steps, 17);  // a third of a second at most
}

TEST_F(TimeTest, NoScaleOrStepMakesAFrameEndless) {
  Stepper& stepper = world.CreateObject("S").AddComponent<Stepper>();
  for (float refused : {std::nanf(""), INFINITY, -INFINITY}) {
    world.time().set_timeScale(refused);
    EXPECT_EQ(world.time().timeScale(), 1.0f) << refused;
  }
  // A finite huge scale used to loop for ever: the cap applies after scaling.
  world.time().set_timeScale(1e30f);
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(stepper.steps, engine::Time::kMaxFixedStepsPerFrame);
  world.time().set_timeScale(1);
  world.Step(0.02f);
  EXPECT_EQ(stepper.steps, engine::Time::kMaxFixedStepsPerFrame + 1) << "the dropped rest is not owed later";
}

TEST(RandomTest, RangesAndSeeds) {
  Random a(42), b(42);
  bool sawTop = false;
  for (int i = 0; i < 2000; ++i) {
    const int n = a.Range(0, 4);
    ASSERT_EQ(n, b.Range(0, 4));
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 4);  // integer ranges exclude the top
    const float f = a.Range(1.0f, 2.0f);
    b.Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
    sawTop |= n == 3;
  }
  EXPECT_TRUE(sawTop);
  EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
}  // namespace engine::testing
