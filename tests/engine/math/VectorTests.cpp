/*
 * Checks vector arithmetic, angles, projection and motion, mainly in three dimensions with a few
 * matching cases for two and four. Hand-computed results are compared directly where the
 * arithmetic is simple and through Near where roots or trigonometry round. Zero and opposite
 * vectors appear because they leave a direction undefined and need an agreed answer. The damping
 * test carries position and velocity across frames; the others work on fresh values.
 */
#include <gtest/gtest.h>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "tests/engine/math/MathMatchers.h"

namespace engine {
namespace {

using testing::Near;

TEST(Vector3Basics, ArithmeticAndIndexing) {
  Vector3 v{1, 2, 3};
  EXPECT_EQ(v + Vector3::one(), (Vector3{2, 3, 4}));
  EXPECT_EQ(v * 2.0f, (Vector3{2, 4, 6}));
  EXPECT_EQ(-v, (Vector3{-1, -2, -3}));
  EXPECT_EQ(Vector3::Scale(v, {2, 0, -1}), (Vector3{2, 0, -3}));
  // Indexing yields a reference, so the write reaches the named component.
  v[1] = 5;
  EXPECT_EQ(v.y, 5);
  EXPECT_EQ(v[7], v.z);  // an index past the end stays inside the vector
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  EXPECT_EQ(ToVector3(Vector2{1, 2}, 3), (Vector3{1, 2, 3}));
  EXPECT_EQ(ToVector2(Vector3{1, 2, 3}), (Vector2{1, 2}));
}

TEST(Vector3Basics, TinyVectorsNormalizeToZero) {
  // A length of 1e-6 is treated as no direction at all, so the result is zero rather than a unit
  // vector made from rounding noise.
  EXPECT_EQ(Vector3::Normalize({1e-6f, 0, 0}), Vector3::zero());
  EXPECT_EQ(Vector2::Normalize({0, 1e-6f}), Vector2::zero());
  EXPECT_EQ(Vector4::Normalize({0, 0, 0, 1e-6f}), Vector4::zero());
  EXPECT_TRUE(Near(Vector3{3, 0, 4}.normalized(), {0.6f, 0, 0.8f}));
  EXPECT_FLOAT_EQ((Vector3{3, 0, 4}).magnitude(), 5);
}

TEST(Vector3Angles, UnsignedAndSigned) {
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90, 1e-4);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::back()), 180, 1e-4);
  // A zero vector has no direction; the angle is reported as 0 instead of NaN.
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0);
  // A normalized dot that rounds one float step below 1 would already read as about 0.02 degrees,
  // yet equal vectors have to give 0.
  EXPECT_EQ(Vector3::Angle({1, 1, 1}, {1, 1, 1}), 0);
  // Turning forward to right is a positive turn about up in this left-handed space.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90, 1e-4);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90, 1e-4);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90, 1e-4);
}

TEST(Vector3Motion, MoveTowardsLerpAndClamp) {
  EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0}));
  // The target is 1.41 away, within the step of 5, so it is returned without overshoot.
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 1, 0}, 5), (Vector3{1, 1, 0}));
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 2), (Vector3{10, 0, 0}));
  EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 2), (Vector3{20, 0, 0}));
  // A length of 50 is cut to 5 with the direction kept; the shorter vector below passes unchanged.
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({30, 0, 40}, 5), {3, 0, 4}));
  EXPECT_EQ(Vector3::ClampMagnitude({1, 0, 0}, 5), (Vector3{1, 0, 0}));
  EXPECT_FLOAT_EQ(Vector3::Distance({1, 0, 0}, {1, 3, 4}), 5);
}

TEST(Vector3Projection, ProjectPlaneAndReflect) {
  // The length of the target vector cancels out: 6 / 4 * (2, 0, 0) = (3, 0, 0).
  EXPECT_TRUE(Near(Vector3::Project({3, 4, 0}, {2, 0, 0}), {3, 0, 0}));
  EXPECT_EQ(Vector3::Project({3, 4, 0}, Vector3::zero()), Vector3::zero());
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::up()), {3, 0, 5}));
  // Twice the part along the normal is removed: the dot is -1, so 2 is added to y.
  EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
}

TEST(Vector3Slerp, TurnsAlongTheArcAndBlendsLength) {
  // The direction turns 45 degrees along the arc while the length blends from 1 to 3, giving 2.
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward(), Vector3::right() * 3.0f, 0.5f),
                   Vector3{1, 0, 1}.normalized() * 2.0f));
  const Vector3 halfway = Vector3::Slerp(Vector3::forward(), Vector3::back(), 0.5f);
  // Opposite vectors leave the plane of the turn open, so only the length and the right angle to
  // the start are checked.
  EXPECT_NEAR(halfway.magnitude(), 1, 1e-5);
  EXPECT_NEAR(Vector3::Dot(halfway, Vector3::forward()), 0, 1e-5);
}

TEST(Vector3SmoothDamp, ReachesTheTargetAndLimitsTheWholeSpeed) {
  Vector3 position, velocity;
  for (int frame = 0; frame < 300; ++frame) {
    position = Vector3::SmoothDamp(position, {10, 0, -10}, velocity, 0.3f, 1.0f / 60.0f);
  }
  EXPECT_TRUE(Near(position, {10, 0, -10}, 1e-2f));

  position = velocity = Vector3::zero();
  for (int frame = 0; frame < 60; ++frame) {
    // The limit of 2 applies to the vector's speed. Limiting each axis alone would let this
    // diagonal move at about 2.83 units/s.
    position = Vector3::SmoothDamp(position, {100, 100, 0}, velocity, 0.1f, 2, 1.0f / 60.0f);
  }
  EXPECT_LE(position.magnitude(), 2.05f);
}

}  // namespace
}  // namespace engine
