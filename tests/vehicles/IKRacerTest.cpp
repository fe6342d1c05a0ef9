// The rider's IK on a small figure built in code: a seated body whose arms, legs and head the
// IK bends every frame onto targets that move, and whose fingers take the reference hands' grip.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "vehicles/IKRacer.h"
#include "vehicles/Motorbike_Controller.h"

namespace {

using namespace engine;
using Kestrel::IKRacer;
using Kestrel::Motorbike_Controller;

constexpr float kFrame = 1.0f / 60.0f;

// Members are built in declaration order: the world has to come first because the objects are
// created in it, and the log before the motorbike so that its messages are caught.
struct Rider {
  World world;
  LogCapture log;  // the bare motorbike (no body, no wheels) reports what it misses
  SceneObject& bike = world.CreateObject("Bike");
  Motorbike_Controller& controller = bike.AddComponent<Motorbike_Controller>();
  SceneObject& rider = world.CreateObject("Rider");
  IKRacer* ik = nullptr;

  // The position is set after parenting, so local is measured from the parent.
  Transform& Add(const std::string& name, Transform& parent, const Vector3& local) {
    Transform& t = world.CreateObject(name).transform();
    t.SetParent(&parent, false);
    t.set_localPosition(local);
    return t;
  }
  // A chain of `count` finger bones 3 cm apart, from `hand`.
  void Fingers(const std::string& prefix, Transform& hand, int count) {
    // Each bone becomes the parent of the next, and numbering starts at 1: a count of 2 gives
    // prefix1 with prefix2 below it.
    Transform* at = &hand;
    for (int i = 1; i <= count; ++i) at = &Add(prefix + std::to_string(i), *at, {0, 0, 0.03f});
  }
  // Builds a straight three-bone limb and returns its last bone, so that fingers can be hung on a
  // hand. The same step is used twice: an arm with a step of 0.38 m reaches 0.76 m.
  Transform& Limb(const std::string& side, const char* upper, const char* lower, const char* end, Transform& from,
                  const Vector3& root, const Vector3& step) {
    Transform& a = Add(side + upper, from, root);
    Transform& b = Add(side + lower, a, step);
    return Add(side + end, b, step);
  }

  explicit Rider(int leftFingers = 2, int rightFingers = 3, int rightReference = 3) {
    rider.SetActive(false);  // fields first, then the creation hook
    rider.transform().SetParent(&bike.transform(), false);
    Transform& hips = Add("Hips", rider.transform(), {0, 0, 0});
    Transform& spine = Add("Spine", hips, {0, 0.1f, 0});
    Add("Head", spine, {0, 0.5f, 0.2f});
    Fingers("LeftFinger", Limb("Left", "UpperArm", "LowerArm", "Hand", spine, {-0.2f, 0.4f, 0.1f}, {0, -0.38f, 0}),
            leftFingers);
    Fingers("RightFinger", Limb("Right", "UpperArm", "LowerArm", "Hand", spine, {0.2f, 0.4f, 0.1f}, {0, -0.38f, 0}),
            rightFingers);
    Limb("Left", "UpperLeg", "LowerLeg", "Foot", hips, {-0.15f, 0, 0}, {0, -0.42f, 0});
    Limb("Right", "UpperLeg", "LowerLeg", "Foot", hips, {0.15f, 0, 0}, {0, -0.42f, 0});

    ik = &rider.AddComponent<IKRacer>();
    ik->seatPosition = {0, 0.9f, -0.3f};
    // Grips and pegs hang on the bike, not on the rider, so they move with its lean. They must
    // stay within reach of the limbs: the right shoulder sits at (0.2, 1.4, -0.2) in bike space,
    // about 0.59 m from its grip, and the arm is 0.76 m long.
    ik->leftHandTarget = &Add("LeftGrip", bike.transform(), {-0.26f, 1.1f, 0.3f});
    ik->rightHandTarget = &Add("RightGrip", bike.transform(), {0.26f, 1.1f, 0.3f});
    ik->leftFootTarget = &Add("LeftPeg", bike.transform(), {-0.23f, 0.42f, -0.16f});
    ik->rightFootTarget = &Add("RightPeg", bike.transform(), {0.23f, 0.42f, -0.16f});
    ik->driverLookTarget = &Add("Look", rider.transform(), {0, 0.7f, 3});
    // The reference hands lie under the rider too, so their names differ from the real bones and
    // Bone() cannot return one of them by mistake.
    Transform& leftRef = Add("LeftRef", rider.transform(), {0, -5, 0});
    Transform& rightRef = Add("RightRef", rider.transform(), {0, -5, 0});
    Fingers("LeftPose", leftRef, leftFingers);
    // The right reference has its own length, which lets a test make it shorter than the hand that
    // copies it.
    Fingers("RightPose", rightRef, rightReference);
    // Walks down the chain through the first child and bends each bone relative to its parent; the
    // reference hand itself is not turned. Left bends by 70 degrees and right by 60, so a mix-up
    // of the hands would show.
    for (Transform* t = &leftRef; t->childCount(); t = &t->GetChild(0))
      t->GetChild(0).set_localEulerAngles({70, 0, 0});
    for (Transform* t = &rightRef; t->childCount(); t = &t->GetChild(0))
      t->GetChild(0).set_localEulerAngles({60, 0, 0});
    ik->leftHandRef = &leftRef;
    ik->rightHandRef = &rightRef;
    // Activated last, once targets, references and bones are all in place.
    rider.SetActive(true);
  }
  // Depth first, starting with the object itself; the first match wins and null means that the
  // name is not in this subtree.
  static Transform* FindDeep(Transform& from, const std::string& name) {
    if (from.gameObject().name() == name) return &from;
    for (std::size_t i = 0; i < from.childCount(); ++i)
      if (Transform* found = FindDeep(from.GetChild(i), name)) return found;
    return nullptr;
  }
  // The name must exist below the rider, since the result is dereferenced directly.
  Transform& Bone(const std::string& name) { return *FindDeep(rider.transform(), name); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }
};

float Gap(const Transform& a, const Transform& b) { return Vector3::Distance(a.position(), b.position()); }

TEST(IKRacerTest, HandsAndFeetStayOnTheirTargetsAsTheBikeLeansAndTheBarsTurn) {
  Rider r;
  Transform& grip = *r.ik->rightHandTarget;
  for (int frame = 0; frame < 90; ++frame) {
    // The chassis leans and the bars turn a little more every frame; the hands follow.
    r.bike.transform().set_rotation(Quaternion::Euler(0, frame * 2.0f, -0.4f * frame));
    // By the last frame, 89, the grip has moved to about (0.216, 1.1, 0.434). That is 0.70 m from
    // the shoulder, still inside the arm's 0.76 m, so an exact hit stays possible throughout.
    grip.set_localPosition({0.26f - 0.0005f * frame, 1.1f, 0.3f + 0.0015f * frame});
    r.Frames(1);
    // ASSERT ends the test at the first frame that misses, instead of repeating the failure for
    // the remaining frames.
    ASSERT_LT(Gap(r.Bone("RightHand"), grip), 1e-3f) << "frame " << frame;
    ASSERT_LT(Gap(r.Bone("LeftHand"), *r.ik->leftHandTarget), 1e-3f) << "frame " << frame;
    ASSERT_LT(Gap(r.Bone("LeftFoot"), *r.ik->leftFootTarget), 1e-3f) << "frame " << frame;
    ASSERT_LT(Gap(r.Bone("RightFoot"), *r.ik->rightFootTarget), 1e-3f) << "frame " << frame;
  }
  EXPECT_LT(Quaternion::Angle(r.Bone("RightHand").rotation(), grip.rotation()), 0.1f) << "the hand takes the grip's turn";
  EXPECT_EQ(r.rider.transform().localPosition(), r.ik->seatPosition) << "the rider is pinned to the seat";
}

TEST(IKRacerTest, WithIKOffTheRiderShowsItsRestPose) {
  Rider r;
  r.Frames(2);
  // Taken while IK is on. The last check expects the same value with IK off, because IK turns
  // bones and must not shift them along their parent.
  const Vector3 rest = r.Bone("RightHand").localPosition();
  r.ik->enableIK = false;
  r.Frames(1);
  EXPECT_EQ(r.ik->goals().rightHand.positionWeight, 0);
  EXPECT_EQ(r.ik->goals().leftFoot.positionWeight, 0) << "nothing left over from the frames with IK on";
  EXPECT_EQ(r.ik->goals().lookWeight, 0);
  EXPECT_GT(Gap(r.Bone("RightHand"), *r.ik->rightHandTarget), 0.1f);
  // Two steps of 0.38 m make 0.76: in the upper arm's own space a straight arm has its hand
  // exactly that far below.
  EXPECT_LT(Vector3::Distance(r.Bone("RightUpperArm").TransformPoint({0, -0.76f, 0}), r.Bone("RightHand").position()),
            1e-4f)
      << "the arm hangs as the level data posed it";
  EXPECT_EQ(r.Bone("RightHand").localPosition(), rest);
}

TEST(IKRacerTest, TheHeadTurnsIntoTheBendWithTheSteering) {
  Rider r;
  r.Frames(2);
  EXPECT_NEAR(r.Bone("Head").forward().x, 0, 0.02f);
  r.controller.steerInput = 1;
  // Two seconds of frames, enough for the rider's steer value to arrive at the input of 1.
  r.Frames(120);
  EXPECT_NEAR(r.ik->steer, 1, 1e-6f);
  EXPECT_NEAR(r.ik->driverLookTarget->localPosition().x, 1, 0.01f) << "one unit sideways at full lock";
  EXPECT_GT(r.Bone("Head").forward().x, 0.25f) << "looks right, into a right-hand bend";
}

// Each hand is walked with its own bone count: a right hand with more fingers than the left gets
// all of them, and a reference hand that is too short is named once and copied as far as it goes.
TEST(IKRacerTest, FingersTakeTheReferenceGripHandByHand) {
  Rider r(2, 3, 3);
  r.Frames(1);
  EXPECT_LT(Quaternion::Angle(r.Bone("LeftFinger2").localRotation(), Quaternion::Euler(70, 0, 0)), 0.01f);
  EXPECT_LT(Quaternion::Angle(r.Bone("RightFinger3").localRotation(), Quaternion::Euler(60, 0, 0)), 0.01f)
      << "the right hand's third finger bone is posed though the left hand has two";

  Rider shortRef(2, 3, 2);
  // Drops what was logged during construction, so the count covers only the three frames that
  // follow.
  shortRef.log.Clear();
  shortRef.Frames(3);
  EXPECT_EQ(shortRef.log.CountContaining("RightHand"), 1) << "named once, not every frame";
  EXPECT_LT(Quaternion::Angle(shortRef.Bone("RightFinger2").localRotation(), Quaternion::Euler(60, 0, 0)), 0.01f);
  // The short reference has no third bone to copy, so this finger keeps the rotation it was
  // created with.
  EXPECT_EQ(shortRef.Bone("RightFinger3").localRotation(), Quaternion::identity());
}

// The object has no bones at all. The component has to report the missing rig once, with the
// object's name and the bone it looked for, and get through a frame without one.
TEST(IKRacerTest, ARiderWithoutHipsIsNamedAndLeftAlone) {
  World world;
  LogCapture log;
  SceneObject& rider = world.CreateObject("Statue");
  IKRacer& ik = rider.AddComponent<IKRacer>();
  world.Step(kFrame);
  EXPECT_FALSE(ik.hasRig());
  EXPECT_EQ(log.CountContaining("Statue"), 1);
  EXPECT_TRUE(log.Contains("Hips"));
}

}  // namespace
