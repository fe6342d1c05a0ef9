#pragma once
// A 4x4 float matrix stored column-major (OpenGL layout): element (row, column) is
// m[column * 4 + row], translation sits in m[12..14], and data() feeds glUniformMatrix4fv with
// transpose GL_FALSE. Points are column vectors: (A * B) * p applies B first.
//
// Camera convention: view (camera) space is left-handed like the world, x right, y up, and the
// camera looks along +z. Perspective and Ortho map that space straight into OpenGL clip space
// (NDC x right, y up, z -1 at the near plane and +1 at the far plane; for Perspective, clip w is
// the view-space depth +z). No z flip is needed anywhere: WorldToCamera(position, rotation) is the
// plain inverse of the camera's rigid transform.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
  float m[16] = {};

  static constexpr Matrix4x4 identity() {
    return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
  }
  static constexpr Matrix4x4 zero() { return {}; }

  /// Element at row, column; rows and columns outside 0..3 are clamped into range.
  constexpr float& operator()(int row, int column) { return m[Index(row, column)]; }
  constexpr float operator()(int row, int column) const { return m[Index(row, column)]; }
  constexpr const float* data() const { return m; }

  constexpr Vector4 GetColumn(int column) const {
    const int c = Index(0, column);
    return {m[c], m[c + 1], m[c + 2], m[c + 3]};
  }
  constexpr Vector4 GetRow(int row) const {
    const int r = Index(row, 0);
    return {m[r], m[r + 4], m[r + 8], m[r + 12]};
  }
  constexpr void SetColumn(int column, const Vector4& v) {
    const int c = Index(0, column);
    m[c] = v.x;
    m[c + 1] = v.y;
    m[c + 2] = v.z;
    m[c + 3] = v.w;
  }
  constexpr void SetRow(int row, const Vector4& v) {
    const int r = Index(row, 0);
    m[r] = v.x;
    m[r + 4] = v.y;
    m[r + 8] = v.z;
    m[r + 12] = v.w;
  }
  constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

  /// Full transform with perspective divide (w == 0 leaves the point undivided).
  constexpr Vector3 MultiplyPoint(const Vector3& p) const {
    const Vector3 r = MultiplyPoint3x4(p);
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return w != 0.0f ? r / w : r;
  }
  /// Affine transform: ignores the bottom row, so it is cheaper and right for TRS matrices.
  constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  /// Directions: the upper 3x3 only, no translation.
  constexpr Vector3 MultiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }

  constexpr Matrix4x4 transpose() const {
    Matrix4x4 t;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) t.m[r * 4 + c] = m[c * 4 + r];
    return t;
  }
  /// The inverse; a singular matrix gives the zero matrix.
  Matrix4x4 inverse() const;
  float determinant() const;
  /// The rotation part of a TRS matrix (scale removed); identity for a degenerate matrix.
  Quaternion rotation() const;
  /// Column lengths of the upper 3x3 (exact for TRS without shear; sign of a mirror is lost).
  Vector3 lossyScale() const;

  static constexpr Matrix4x4 Translate(const Vector3& t) {
    Matrix4x4 r = identity();
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
  }
  static constexpr Matrix4x4 Scale(const Vector3& s) {
    Matrix4x4 r = identity();
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
  }
  static Matrix4x4 Rotate(const Quaternion& q);
  /// Translate(position) * Rotate(rotation) * Scale(scale): scales, then rotates, then moves.
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

  /// Camera looking along +z of view space; fovY in degrees, near and far positive distances.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  /// Orthographic box; view-space z from zNear to zFar maps to NDC -1..+1.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  /// The object-to-world matrix of something at from facing to (rotation LookRotation(to - from,
  /// up), unit scale). Its inverse is the view matrix of a camera placed that way.
  static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);
  /// The view matrix of a camera at position with rotation: world -> camera space.
  static Matrix4x4 WorldToCamera(const Vector3& position, const Quaternion& rotation);

 private:
  static constexpr int Index(int row, int column) {
    return Mathf::Clamp(column, 0, 3) * 4 + Mathf::Clamp(row, 0, 3);
  }
};

constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[c * 4 + k];
      r.m[c * 4 + row] = sum;
    }
  }
  return r;
}

constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
  return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
          a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
          a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
          a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i)
    if (a.m[i] != b.m[i]) return false;
  return true;
}
constexpr bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace engine
