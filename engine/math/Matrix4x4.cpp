/*
 * Composes transform and projection matrices from vectors and quaternions, and recovers scale and
 * rotation from their columns. The general inverse and determinant work on a glm copy, while the
 * builders write elements directly. Rotate is the common base: TRS scales and moves its result,
 * LookAt goes through TRS, and WorldToCamera pairs it with a rotated offset instead of calling
 * inverse().
 */
#include "engine/math/Matrix4x4.h"

#include <cstring>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace engine {

namespace {

glm::mat4 ToGlm(const Matrix4x4& a) {
  glm::mat4 g;
  std::memcpy(&g[0][0], a.m, sizeof a.m);  // both column-major
  return g;
}

}  // namespace

Matrix4x4 Matrix4x4::inverse() const {
  const glm::mat4 g = ToGlm(*this);
  // Only an exact 0 counts as singular; a nearly singular matrix is still inverted.
  if (glm::determinant(g) == 0.0f) return zero();
  const glm::mat4 inv = glm::inverse(g);
  Matrix4x4 r;
  std::memcpy(r.m, &inv[0][0], sizeof r.m);
  return r;
}

float Matrix4x4::determinant() const { return glm::determinant(ToGlm(*this)); }

Vector3 Matrix4x4::lossyScale() const {
  return {ToVector3(GetColumn(0)).magnitude(), ToVector3(GetColumn(1)).magnitude(),
          ToVector3(GetColumn(2)).magnitude()};
}

Quaternion Matrix4x4::rotation() const {
  const Vector3 right = Vector3::Normalize(ToVector3(GetColumn(0)));
  const Vector3 up = Vector3::Normalize(ToVector3(GetColumn(1)));
  const Vector3 forward = Vector3::Normalize(ToVector3(GetColumn(2)));
  if (right == Vector3::zero() || up == Vector3::zero() || forward == Vector3::zero()) {
    return Quaternion::identity();
  }
  return Quaternion::FromAxes(right, up, forward);
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
  // The expansion holds only for a unit q. A quarter turn about +y has y = w = 0.7071, so yy = wy
  // = 1 and column 2 becomes (1, 0, 0): +z goes to +x.
  const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  return {{1.0f - (yy + zz), xy + wz, xz - wy, 0.0f,  // column 0: where +x goes
           xy - wz, 1.0f - (xx + zz), yz + wx, 0.0f,  // column 1: +y
           xz + wy, yz - wx, 1.0f - (xx + yy), 0.0f,  // column 2: +z
           0.0f, 0.0f, 0.0f, 1.0f}};
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation,
                         const Vector3& scale) {
  Matrix4x4 r = Rotate(rotation);
  // Scaling whole columns multiplies by Scale(scale) on the right, so the scale acts before the
  // rotation.
  for (int row = 0; row < 3; ++row) {
    r.m[row] *= scale.x;
    r.m[4 + row] *= scale.y;
    r.m[8 + row] *= scale.z;
  }
  r.m[12] = position.x;
  r.m[13] = position.y;
  r.m[14] = position.z;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
  const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
  const float depth = zFar - zNear;
  Matrix4x4 r;
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // With zNear 1 and zFar 3 these two terms are 2 and -3: after the divide by w, z = 1 gives -1 /
  // 1 = -1 and z = 3 gives 3 / 3 = 1.
  r(2, 2) = (zFar + zNear) / depth;
  r(2, 3) = -2.0f * zFar * zNear / depth;
  r(3, 2) = 1.0f;  // clip w = view depth along +z
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  Matrix4x4 r = identity();
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = 2.0f / (zFar - zNear);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 Matrix4x4::WorldToCamera(const Vector3& position, const Quaternion& rotation) {
  // The inverse of a rigid transform: rotate by the inverse, after moving the camera to the origin.
  const Quaternion inverseRotation = Quaternion::Inverse(rotation.normalized());
  Matrix4x4 r = Rotate(inverseRotation);
  // The offset is rotated too, since inverse * (p - position) = inverse * p + inverse * -position.
  const Vector3 t = inverseRotation * -position;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

}  // namespace engine
