/*
 * Checks how matrices are stored, composed, inverted and used as camera and projection transforms.
 * Expected values are mostly rebuilt another way, from quaternion and vector math or from a
 * product of simpler matrices, and compared through the tolerant matchers. The tests share three
 * constants for position, rotation and scale and change no common state. Throughout, the right
 * factor of a product acts first and the camera looks along +z.
 */
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "tests/engine/math/MathMatchers.h"

namespace engine {
namespace {

using testing::Near;
using testing::NearMatrix;
using testing::SameRotation;

const Vector3 kPosition{3, -2, 7};
const Quaternion kRotation = Quaternion::Euler(25, 140, -35);
// The scale differs per axis and the rotation mixes all three, so a swapped axis or order shows up
// in the results.
const Vector3 kScale{2, 0.5f, 3};

TEST(Matrix4x4Layout, IsColumnMajorWithTranslationLast) {
  const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
  // The flat index is column * 4 + row, so column 3, row 0 is element 12.
  EXPECT_EQ(t.data()[12], 1);
  EXPECT_EQ(t.data()[13], 2);
  EXPECT_EQ(t.data()[14], 3);
  EXPECT_EQ(t(0, 3), 1);
  EXPECT_EQ(t.GetColumn(3), (Vector4{1, 2, 3, 1}));
  EXPECT_EQ(t.GetRow(0), (Vector4{1, 0, 0, 1}));
  EXPECT_EQ(t.transpose().GetRow(3), (Vector4{1, 2, 3, 1}));
}

TEST(Matrix4x4Trs, MultiplyPointIsScaleThenRotateThenMove) {
  const Matrix4x4 trs = Matrix4x4::TRS(kPosition, kRotation, kScale);
  const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-2, 3, 0.5f}};
  for (const Vector3& p : points) {
    const Vector3 expected = kRotation * Vector3::Scale(p, kScale) + kPosition;
    EXPECT_TRUE(Near(trs.MultiplyPoint(p), expected));
    EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), expected));
    // Directions are scaled and rotated but not moved.
    EXPECT_TRUE(Near(trs.MultiplyVector(p), kRotation * Vector3::Scale(p, kScale)));
  }
  EXPECT_TRUE(NearMatrix(trs, Matrix4x4::Translate(kPosition) * Matrix4x4::Rotate(kRotation) *
                                  Matrix4x4::Scale(kScale)));
}

TEST(Matrix4x4Trs, InverseGivesIdentityAndTheRotationComesBack) {
  const Matrix4x4 trs = Matrix4x4::TRS(kPosition, kRotation, kScale);
  EXPECT_TRUE(NearMatrix(trs * trs.inverse(), Matrix4x4::identity()));
  EXPECT_TRUE(NearMatrix(trs.inverse() * trs, Matrix4x4::identity()));
  EXPECT_TRUE(SameRotation(trs.rotation(), kRotation));
  // Rotation and scale can be separated here because the scale is positive on all axes; a mirrored
  // matrix has no single such split.
  EXPECT_TRUE(Near(trs.lossyScale(), kScale));
  EXPECT_TRUE(Near(trs.GetPosition(), kPosition));
  // A zero scale on y flattens space and cannot be undone; the zero matrix is the result for that
  // case.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4Camera, WorldToCameraPutsWhatTheCameraFacesOnPlusZ) {
  const Vector3 eye{10, 5, -3};
  const Quaternion look = Quaternion::LookRotation({1, -0.5f, 2});
  const Matrix4x4 view = Matrix4x4::WorldToCamera(eye, look);
  // The view matrix is the inverse of the camera's pose at unit scale, with no flip of z.
  EXPECT_TRUE(NearMatrix(view, Matrix4x4::TRS(eye, look, Vector3::one()).inverse()));
  EXPECT_TRUE(Near(view.MultiplyPoint(eye + look * Vector3{0, 0, 4}), {0, 0, 4}));
  EXPECT_TRUE(Near(view.MultiplyPoint(eye + look * Vector3::right()), Vector3::right()));
  // LookAt gives the camera's pose in the world, not the view, so it is compared with the TRS
  // itself rather than its inverse.
  EXPECT_TRUE(NearMatrix(Matrix4x4::LookAt(eye, eye + Vector3{1, -0.5f, 2}, Vector3::up()),
                         Matrix4x4::TRS(eye, look, Vector3::one())));
}

TEST(Matrix4x4Projection, PerspectiveMapsNearAndFarToMinusOneAndOne) {
  const float zNear = 0.3f, zFar = 1000.0f;
  const Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9.0f, zNear, zFar);
  // MultiplyPoint divides by w, which turns clip coordinates into the -1 to 1 range; the plain
  // product below keeps w.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, zNear}).z, -1.0f, 1e-5);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, zFar}).z, 1.0f, 1e-4);
  const Vector4 clip = p * Vector4{0, 0, 10, 1};
  EXPECT_FLOAT_EQ(clip.w, 10);  // w is the view depth, so points behind the camera clip
  // The top edge of the field of view lands on NDC y = 1; right stays right.
  const float depth = 10;
  // The 60 degrees are the full vertical angle, so half is 30: 10 * tan 30 = 5.77 up, and the 16:9
  // aspect widens that to 10.26 sideways.
  const float halfHeight = depth * std::tan(30 * Mathf::Deg2Rad);
  EXPECT_NEAR(p.MultiplyPoint({0, halfHeight, depth}).y, 1.0f, 1e-5);
  EXPECT_NEAR(p.MultiplyPoint({halfHeight * 16.0f / 9.0f, 0, depth}).x, 1.0f, 1e-5);
}

TEST(Matrix4x4Projection, OrthoMapsTheBoxOntoTheClipCube) {
  const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.1f, 50);
  // Near and far are distances along +z, as in the perspective case.
  EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, 0.1f}), {-1, -1, -1}));
  EXPECT_TRUE(Near(o.MultiplyPoint({4, 2, 50}), {1, 1, 1}));
}

}  // namespace
}  // namespace engine
