// The rig tools a posed figure uses: bones by name with their rest pose, the two-bone limb
// solver and the look-at, on small hand-made hierarchies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/BoneMap.h"
#include "engine/anim/LimbSolver.h"
#include "engine/anim/LookAt.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tests/engine/math/MathMatchers.h"

namespace {

using namespace engine;
using engine::testing::Near;

Transform& Bone(World& world, const std::string& name, Transform* parent, const Vector3& local) {
  Transform& t = world.CreateObject(name).transform();
  if (parent) t.SetParent(parent, false);
  t.set_localPosition(local);
  return t;
}

// A shoulder at the origin, a 0.3 m upper arm and a 0.25 m forearm hanging straight down.
struct Arm {
  World world;
  Transform& shoulder = Bone(world, "Shoulder", nullptr, {0, 0, 0});
  Transform& elbow = Bone(world, "Elbow", &shoulder, {0, -0.3f, 0});
  Transform& hand = Bone(world, "Hand", &elbow, {0, -0.25f, 0});
};

TEST(LimbSolver, ReachesTargetsInReachBendingTowardsTheHintAndKeepsTheBoneLengths) {
  struct Case {
    Vector3 target, hint;
  };
  const Case cases[] = {
      {{0, -0.3f, 0.3f}, {0, 0, -1}},   // forwards and down, elbow back
      {{0.2f, 0.1f, 0.3f}, {1, -1, 0}},  // up and out, elbow out and down
      {{0, 0.5f, 0}, {0, 0, 1}},         // straight up past the shoulder, nearly stretched
      {{0.05f, 0, 0.05f}, {0, -1, 0}},   // folded close: the shorter bone's length is the least reach
      {{0, 0.2f, 0.2f}, {0, 1, 1}},      // a hint along the reach line: the limb bends as it was bent
  };
  for (const Case& c : cases) {
    Arm arm;
    const float left = SolveLimb(arm.shoulder, arm.elbow, arm.hand, c.target, c.hint);
    EXPECT_LT(left, 1e-4f);
    EXPECT_TRUE(Near(arm.hand.position(), c.target, 1e-4f));
    EXPECT_NEAR(Vector3::Distance(arm.shoulder.position(), arm.elbow.position()), 0.3f, 1e-5f);
    EXPECT_NEAR(Vector3::Distance(arm.elbow.position(), arm.hand.position()), 0.25f, 1e-5f);
    const Vector3 axis = c.target.normalized();
    const Vector3 bend = Vector3::ProjectOnPlane(arm.elbow.position(), axis);
    const Vector3 side = Vector3::ProjectOnPlane(c.hint, axis);
    if (side.magnitude() > 1e-3f) {
      EXPECT_GT(Vector3::Dot(bend, side), 0) << "the elbow bends to the hint's side";
    }
  }
}

TEST(LimbSolver, StretchesTowardsATargetOutOfReachAndBlendsByWeight) {
  Arm far;
  EXPECT_NEAR(SolveLimb(far.shoulder, far.elbow, far.hand, {1, 0, 0}, {0, -1, 0}), 0.45f, 1e-3f);
  EXPECT_TRUE(Near(far.hand.position(), {0.55f, 0, 0}, 1e-3f));

  Arm none;
  SolveLimb(none.shoulder, none.elbow, none.hand, {0.3f, 0, 0}, {0, 0, 1}, 0.0f);
  EXPECT_TRUE(Near(none.hand.position(), {0, -0.55f, 0})) << "weight 0 leaves the limb as it was";

  Arm half;
  SolveLimb(half.shoulder, half.elbow, half.hand, {0, -0.35f, 0.2f}, {0, 0, -1}, 0.5f);
  EXPECT_TRUE(Near(half.hand.position(), {0, -0.45f, 0.1f}, 1e-4f)) << "half way from the pose it had";
}

TEST(LookAt, TurnsTheAimAxisAtTheTargetByItsShareAndNoFurtherThanTheCap) {
  World world;
  Transform& head = Bone(world, "Head", nullptr, {0, 1, 0});
  EXPECT_NEAR(LookAt(head, {1, 1, 1}), 45.0f, 1e-3f);
  EXPECT_TRUE(Near(head.forward(), Vector3(1, 0, 1).normalized()));

  head.set_rotation(Quaternion::identity());
  EXPECT_NEAR(LookAt(head, {1, 1, 1}, 0.5f), 22.5f, 1e-3f);
  head.set_rotation(Quaternion::identity());
  EXPECT_NEAR(LookAt(head, {0, 1, -1}, 1.0f, 30.0f), 30.0f, 1e-3f) << "behind the head: the cap holds";
  EXPECT_NEAR(Vector3::Angle(head.forward(), Vector3::forward()), 30.0f, 1e-2f);
  EXPECT_EQ(LookAt(head, head.position()), 0.0f) << "a target on the bone itself turns nothing";
}

TEST(BoneMap, FindsBonesByNameWalksChainsInHierarchyOrderAndRestoresTheRestPose) {
  World world;
  Transform& hips = Bone(world, "Hips", nullptr, {0, 1, 0});
  Transform& spine = Bone(world, "Spine", &hips, {0, 0.1f, 0});
  Transform& hand = Bone(world, "Hand", &spine, {0.3f, 0, 0});
  Transform& finger = Bone(world, "Finger", &hand, {0.05f, 0, 0});
  Transform& tip = Bone(world, "Tip", &finger, {0.02f, 0, 0});
  Transform& thumb = Bone(world, "Thumb", &hand, {0, 0, 0.03f});
  Bone(world, "Hand", &hips, {-0.3f, 0, 0});  // a second "Hand" later in hierarchy order

  BoneMap bones(hips);
  EXPECT_EQ(bones.size(), 7u);
  EXPECT_EQ(bones.root(), &hips);
  EXPECT_EQ(bones.Find("Hand"), &hand) << "the first in hierarchy order wins";
  EXPECT_EQ(bones.Find("Tail"), nullptr);
  EXPECT_EQ(BoneMap::Chain(hand), (std::vector<Transform*>{&hand, &finger, &tip, &thumb}));

  spine.set_localRotation(Quaternion::Euler(30, 0, 0));
  finger.set_localPosition({1, 2, 3});
  bones.RestorePose();
  EXPECT_TRUE(engine::testing::SameRotation(spine.localRotation(), Quaternion::identity()));
  EXPECT_TRUE(Near(finger.localPosition(), {0.05f, 0, 0}));

  world.DestroyImmediate(thumb.gameObject());
  EXPECT_EQ(bones.Find("Thumb"), nullptr) << "a destroyed bone is gone from the map";
  bones.RestorePose();  // and restoring passes over it
}

}  // namespace
