/*
 * Gives the math tests assertion results instead of plain bools, so a failed EXPECT_TRUE also
 * prints the values, the angle or the matrix element that missed.
 */
#pragma once
// Tolerant comparisons for math tests: rotations are compared as rotations, so q and -q match.
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::testing {

// Within engine the bare name testing finds engine::testing, so gtest's namespace needs its
// leading colons. The tolerance bounds the straight-line distance, and a NaN fails the comparison.
inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected,
                                       float tolerance = 1e-4f) {
  if (Vector3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
         << ", " << expected.y << ", " << expected.z << ")";
}

inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float toleranceDegrees = 0.05f) {
  // Abs folds q and -q together. Min stops a dot rounded just above 1 from making acos return NaN.
  const float dot =
      Mathf::Min(Mathf::Abs(Quaternion::Dot(actual.normalized(), expected.normalized())), 1.0f);
  // The dot of two unit quaternions is the cosine of half the angle between them: 0.7071 gives 45
  // degrees, doubled to 90.
  const float degrees = 2.0f * std::acos(dot) * Mathf::Rad2Deg;
  if (degrees <= toleranceDegrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << degrees << " degrees";
}

inline ::testing::AssertionResult NearMatrix(const Matrix4x4& actual, const Matrix4x4& expected,
                                             float tolerance = 1e-4f) {
  for (int i = 0; i < 16; ++i) {
    if (Mathf::Abs(actual.m[i] - expected.m[i]) > tolerance) {
      return ::testing::AssertionFailure()
             << "element " << i << " is " << actual.m[i] << ", expected " << expected.m[i];
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace engine::testing
