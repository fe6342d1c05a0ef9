/*
 * Pins the turning direction, multiplication order, Euler conversion, look rotations and
 * interpolation of quaternions. Results are checked by turning vectors with them or by measuring
 * the angle between rotations, because q and -q stand for the same rotation and comparing
 * components would tell them apart. Several tests feed inputs that have no unique answer, such as
 * a zero axis or opposite directions, and check only what must still hold. No state is shared
 * between tests.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "tests/engine/math/MathMatchers.h"

namespace engine {
namespace {

using testing::Near;
using testing::SameRotation;

TEST(QuaternionAxes, PositiveTurnsFollowTheLeftHandedConvention) {
  EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
  EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down()));
  EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up()));
  EXPECT_TRUE(
      Near(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right()));
}

TEST(QuaternionEuler, IsYawTimesPitchTimesRoll) {
  const float x = 30, y = 50, z = 70;
  // The rightmost factor acts first: roll about forward, then pitch about right, then yaw about
  // up. Three different angles make a swapped order visible.
  const Quaternion composed = Quaternion::AngleAxis(y, Vector3::up()) *
                              Quaternion::AngleAxis(x, Vector3::right()) *
                              Quaternion::AngleAxis(z, Vector3::forward());
  EXPECT_TRUE(SameRotation(Quaternion::Euler(x, y, z), composed));
}

TEST(QuaternionEuler, EulerAnglesRebuildTheSameRotation) {
  // At a pitch of 90 or -90, yaw and roll turn about the same line and only their combination is
  // determined. Different angles may then describe one rotation, which is why the rebuilt rotation
  // is compared and not the angles. Inputs may also exceed a full turn: -400 is the same yaw as
  // 320.
  const Vector3 angles[] = {{0, 0, 0},     {10, 20, 30},     {-10, -20, -30}, {45, 135, 225},
                            {89, 10, 20},  {90, 0, 0},       {90, 30, 40},    {-90, 30, 40},
                            {270, 10, 0},  {89.99f, 45, 45}, {-89.99f, 5, 5}, {180, 0, 0},
                            {0, 180, 0},   {0, 0, 180},      {135, 270, 315}, {359, 359, 359},
                            {0.01f, 0, 0}, {30, -400, 720},  {60, 90, 120},   {-45, 0, 90}};
  for (const Vector3& a : angles) {
    const Quaternion q = Quaternion::Euler(a);
    const Vector3 e = q.eulerAngles();
    SCOPED_TRACE(::testing::Message() << "Euler(" << a.x << ", " << a.y << ", " << a.z << ") -> ("
                                      << e.x << ", " << e.y << ", " << e.z << ")");
    for (int i = 0; i < 3; ++i) {
      // Reported angles lie in [0, 360), so a full turn has to come back as 0.
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
    // The tolerance is wider than the default because close to a vertical pitch a small rounding
    // of its sine grows into a much larger angle error.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.1f));
  }
}

TEST(QuaternionEuler, EulerAnglesReportPlainAnglesInTheUsualRange) {
  EXPECT_TRUE(Near(Quaternion::Euler(10, 20, 30).eulerAngles(), {10, 20, 30}, 1e-3f));
  // Negative angles come back with a full turn added: -10 becomes 350.
  EXPECT_TRUE(Near(Quaternion::Euler(-10, -20, -30).eulerAngles(), {350, 340, 330}, 1e-3f));
  EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 0).eulerAngles(), {0, 0, 0}));
  // Pitching past the vertical is reported as the equivalent yaw and roll half turns.
  EXPECT_TRUE(Near(Quaternion::Euler(100, 0, 0).eulerAngles(), {80, 180, 180}, 1e-3f));
}

TEST(QuaternionLookRotation, FacesForwardWithUpAsCloseAsPossible) {
  struct Case {
    Vector3 forward;
    Vector3 up;
  };
  // Forward and up need not be unit length or perpendicular. Looking along (0, 0, -1) is a half
  // turn, where w is 0, so a conversion that divides by w would break there.
  const Case cases[] = {{{0, 0, 1}, {0, 1, 0}},           {{1, 0, 0}, {0, 1, 0}},
                        {{0, 0, -1}, {0, 1, 0}},          {{1, 1, 1}, {0, 1, 0}},
                        {{0.3f, -0.8f, 0.2f}, {0, 1, 0}}, {{0, 0, 1}, {1, 1, 0}},
                        {{2, 0, 5}, {0, 0.2f, 0}},        {{-1, 0.1f, -3}, {0.2f, 1, 0.1f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "forward (" << c.forward.x << ", " << c.forward.y << ", "
                                      << c.forward.z << ")");
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    EXPECT_TRUE(Near(q * Vector3::forward(), c.forward.normalized()));
    // The rotated up lies in the plane of forward and the given up, on the given up's side.
    const Vector3 up = q * Vector3::up();
    // The best reachable up is the given up without its part along forward. For forward (1, 1, 1)
    // and up (0, 1, 0) that is (-1, 2, -1) / 3 before normalizing.
    const Vector3 bestUp = Vector3::ProjectOnPlane(c.up, c.forward).normalized();
    EXPECT_TRUE(Near(up, bestUp));
  }
}

TEST(QuaternionLookRotation, DegenerateInputsStaySafe) {
  // A zero forward names no direction, so the result is no rotation.
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));
  // Up parallel to forward: still faces forward.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
  // Only the forward direction is checked, because the roll is arbitrary when up gives no hint.
  EXPECT_TRUE(
      Near(Quaternion::LookRotation(Vector3::down()) * Vector3::forward(), Vector3::down()));
}

TEST(QuaternionFromToRotation, TurnsFromOntoTo) {
  // For opposite directions the cross product is zero and gives no axis, yet a half turn is
  // needed. The last pair also has a zero cross product but needs no turn, so the two cases must
  // be told apart. The second pair shows that lengths do not matter.
  const Vector3 pairs[][2] = {{{0, 0, 1}, {1, 0, 0}},
                              {{1, 2, 3}, {-3, 0.5f, 2}},
                              {{0, 0, 1}, {0, 0, -1}},
                              {{1, 0, 0}, {-1, 0, 0}},
                              {{0, 1, 0}, {0, 1, 0}}};
  for (const auto& p : pairs) {
    EXPECT_TRUE(
        Near(Quaternion::FromToRotation(p[0], p[1]) * p[0].normalized(), p[1].normalized()));
  }
}

TEST(QuaternionAngleAxis, RoundTripsThroughToAngleAxis) {
  // The axis has length sqrt(6) going in and is expected back at unit length.
  const Quaternion q = Quaternion::AngleAxis(70, {1, 2, -1});
  float degrees = 0;
  Vector3 axis;
  q.ToAngleAxis(degrees, axis);
  EXPECT_NEAR(degrees, 70, 1e-3);
  EXPECT_TRUE(Near(axis, Vector3{1, 2, -1}.normalized()));

  // degrees and axis still hold the earlier results, so this also shows that both outputs are
  // written when there is no turn. Such a rotation has no axis of its own, and right is returned.
  Quaternion::identity().ToAngleAxis(degrees, axis);
  EXPECT_EQ(degrees, 0);
  EXPECT_EQ(axis, Vector3::right());
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(30, Vector3::zero()), Quaternion::identity()));
}

TEST(QuaternionInterpolation, SlerpAndLerpTakeTheShorterArc) {
  // These yaws are 20 degrees apart across zero, so halfway is 0; the long way round would give
  // 180.
  const Quaternion a = Quaternion::Euler(0, 10, 0);
  const Quaternion b = Quaternion::Euler(0, 350, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::identity()));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::identity()));
  // -b is the same rotation as b and must not send the interpolation the long way round.
  const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::identity()));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));  // clamped
  EXPECT_TRUE(SameRotation(
      Quaternion::SlerpUnclamped(Quaternion::identity(), Quaternion::Euler(0, 40, 0), 2.0f),
      Quaternion::Euler(0, 80, 0)));
  // A third of the way tells slerp from a normalized linear blend, which would land near 29.3
  // degrees, outside the tolerance. Halfway the two agree.
  EXPECT_TRUE(SameRotation(
      Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 1.0f / 3.0f),
      Quaternion::Euler(0, 30, 0)));
}

TEST(QuaternionAngle, MeasuresAndLimitsTurns) {
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 100, 0)), 90,
              1e-3);
  EXPECT_EQ(Quaternion::Angle(Quaternion::identity(), Quaternion::identity()), 0);
  const Quaternion stepped =
      Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 30);
  EXPECT_TRUE(SameRotation(stepped, Quaternion::Euler(0, 30, 0)));
  // Only 20 degrees remain, so a step of 30 stops at the target instead of passing it.
  EXPECT_TRUE(SameRotation(
      Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 20, 0), 30),
      Quaternion::Euler(0, 20, 0)));
}

TEST(QuaternionAlgebra, InverseUndoesAndProductsApplyRightFirst) {
  const Quaternion q = Quaternion::Euler(20, 130, -40);
  EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
  const Vector3 v{1, 2, 3};
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
  const Quaternion yaw = Quaternion::Euler(0, 90, 0);
  const Quaternion pitch = Quaternion::Euler(90, 0, 0);
  // Pitch first sends forward to down, which the yaw leaves alone. The other order would end at
  // right.
  EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward(), yaw * (pitch * Vector3::forward())));
  // A zero quaternion has no length to divide by and becomes the identity.
  EXPECT_TRUE(SameRotation(Quaternion{0, 0, 0, 0}.normalized(), Quaternion::identity()));
  // Equality is tolerant: a ten-thousandth of a degree is ignored, a whole degree is not.
  EXPECT_TRUE(Quaternion::Euler(0, 30, 0) == Quaternion::Euler(0, 30.0001f, 0));
  EXPECT_FALSE(Quaternion::Euler(0, 30, 0) == Quaternion::Euler(0, 31, 0));
}

}  // namespace
}  // namespace engine
