/*
 * Turns a camera's settings into view and projection matrices and converts points between world,
 * viewport and screen space. The conversions build on pixelRect(), worldToCameraMatrix() and
 * projectionMatrix(), which are worked out on each call unless an override is set, so changes to
 * the transform or the target show at once. Points keep their camera-space depth in z, which is
 * what makes the way back to world space possible. The Renderer holds the list of cameras, which
 * they join and leave as they are enabled and disabled.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

float Sign(float v) {
  return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

}  // namespace

// rect is in fractions of the target: {0.5, 0, 0.5, 1} on an 800 by 600 screen gives {400, 0, 400,
// 600}. A target texture takes the place of the screen size.
Rect Camera::pixelRect() const {
  float w = 0, h = 0;
  if (targetTexture) {
    w = static_cast<float>(targetTexture->width());
    h = static_cast<float>(targetTexture->height());
  } else {
    const Renderer& renderer = world().System<Renderer>();
    w = static_cast<float>(renderer.screenWidth());
    h = static_cast<float>(renderer.screenHeight());
  }
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

int Camera::pixelWidth() const {
  return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
  return static_cast<int>(std::lround(pixelRect().height));
}

// An explicit override wins. A rect without height gives 1 instead of a division by zero.
float Camera::aspect() const {
  if (aspect_) return *aspect_;
  const Rect r = pixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  if (worldToCamera_) return *worldToCamera_;
  return Matrix4x4::WorldToCamera(transform().position(), transform().rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
  if (projection_) return *projection_;
  if (orthographic) {
    // orthographicSize is half the view height: size 5 with aspect 2 spans -5 to 5 vertically and
    // -10 to 10 horizontally.
    const float h = orthographicSize, w = orthographicSize * aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

// Replaces only the depth row of the projection so that clipPlane, given in camera space, becomes
// the near plane. The x, y and w results stay as they were, so the picture does not shift.
Matrix4x4 Camera::CalculateObliqueMatrix(const Vector4& clipPlane) const {
  Matrix4x4 p = projectionMatrix();
  // The frustum corner opposite the plane, in camera space; scaling the plane so that this
  // corner lands on the new far plane keeps everything inside the old frustum in range.
  const Vector4 corner = p.inverse() * Vector4{Sign(clipPlane.x), Sign(clipPlane.y), 1.0f, 1.0f};
  const float dot = Vector4::Dot(clipPlane, corner);
  // The corner lies almost on the plane, so the scale below would blow up; the normal projection
  // is returned instead.
  if (std::fabs(dot) < 1e-12f) return p;
  const Vector4 row3 = p.GetRow(3);
  // At the corner, c gives twice the w that row3 gives, so c - row3 yields z = w, which is depth
  // 1, the far plane. On the clip plane c gives 0, so z = -w, which is depth -1, the near plane.
  const Vector4 c = clipPlane * (2.0f * Vector4::Dot(row3, corner) / dot);
  p.SetRow(2, c - row3);
  return p;
}

namespace {
Vector3 ViewportToScreen(const Rect& pixels, const Vector3& v) {
  return {pixels.x + v.x * pixels.width, pixels.y + v.y * pixels.height, v.z};
}

// The returned z is the distance in camera space, not the projected depth; ViewportToWorldPoint
// expects the same measure.
Vector3 ToViewport(const Matrix4x4& worldToCamera, const Matrix4x4& projection, const Vector3& world) {
  const Vector4 view = worldToCamera * ToVector4(world, 1.0f);
  const Vector4 clip = projection * view;
  // Only a w close to zero is replaced, to avoid dividing by it. A clearly negative w is kept and
  // flips the signs of x and y.
  const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}
}  // namespace

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  return ToViewport(worldToCameraMatrix(), projectionMatrix(), world);
}

// Gives the same results as WorldToScreenPoint but works out the matrices and the rect once for
// the whole batch. It stops at the end of the shorter span and leaves further screen entries
// untouched.
void Camera::WorldToScreenPoints(std::span<const Vector3> world, std::span<Vector3> screen) const {
  const Matrix4x4 view = worldToCameraMatrix();
  const Matrix4x4 projection = projectionMatrix();
  const Rect r = pixelRect();
  for (std::size_t i = 0; i < world.size() && i < screen.size(); ++i) {
    screen[i] = ViewportToScreen(r, ToViewport(view, projection, world[i]));
  }
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  return ViewportToScreen(pixelRect(), v);
}

// The reverse of ViewportToScreen: with a rect starting at 400 and 400 wide, x = 600 gives 0.5. A
// rect with no width or height gives 0 on that axis.
Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  const Rect r = pixelRect();
  return {r.width != 0.0f ? (s.x - r.x) / r.width : 0.0f, r.height != 0.0f ? (s.y - r.y) / r.height : 0.0f,
          s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  // Unproject the near and far points under the viewport point, then pick the one at depth z.
  const Matrix4x4 view = worldToCameraMatrix();
  const Matrix4x4 inverse = (projectionMatrix() * view).inverse();
  // Maps the viewport range 0 to 1 onto the clip range -1 to 1, so 0.25 becomes -0.5.
  const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
  const Vector3 a = inverse.MultiplyPoint(Vector3{nx, ny, -1.0f});
  const Vector3 b = inverse.MultiplyPoint(Vector3{nx, ny, 1.0f});
  const float da = view.MultiplyPoint3x4(a).z, db = view.MultiplyPoint3x4(b).z;
  // Depth changes evenly along the line from a to b, so with depths 1 and 101 a wanted depth of 26
  // gives t = 0.25. The interpolation is unclamped, so depths outside the clip planes work too. If
  // both depths are equal, the near point is used.
  const float t = std::fabs(db - da) > 1e-12f ? (v.z - da) / (db - da) : 0.0f;
  return Vector3::LerpUnclamped(a, b, t);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

// Starts on the near plane and ignores v.z. Taking the direction from two unprojected points
// covers both perspective and orthographic cameras.
Ray Camera::ViewportPointToRay(const Vector3& v) const {
  const Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  const Vector3 farPoint = ViewportToWorldPoint({v.x, v.y, farClipPlane});
  return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector3& s) const {
  return ViewportPointToRay(ScreenToViewportPoint(s));
}

void Camera::Render() {
  world().System<Renderer>().RenderCamera(*this);
}

// Takes the first camera in the Renderer's list with the tag. OnDisable unregisters a camera, so
// disabled ones are not considered; null when none matches.
Camera* Camera::main(World& world) {
  for (Camera* c : world.System<Renderer>().cameras())
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras(World& world) {
  return world.System<Renderer>().cameras();
}

Camera* Camera::current(World& world) {
  return world.System<Renderer>().currentCamera();
}

void Camera::OnEnable() {
  world().System<Renderer>().Register(*this);
}
void Camera::OnDisable() {
  world().System<Renderer>().Unregister(*this);
}

}  // namespace engine

BUSGAME_REFLECT_ENUM(engine::CameraClearFlags) {
  using engine::CameraClearFlags;
  e.Value(CameraClearFlags::Skybox, "Skybox")
      .Value(CameraClearFlags::SolidColor, "SolidColor")
      .Value(CameraClearFlags::Depth, "Depth")
      .Value(CameraClearFlags::Nothing, "Nothing");
}
// Base lets lookups by name carry on into Behaviour's members. Members not listed here, such as
// rect and targetTexture, are not reached through this registration. The strings are the lookup
// keys, so renaming one breaks text that uses the old name.
BUSGAME_REFLECT(engine::Camera) {
  using engine::Camera;
  type.Base<engine::Behaviour>()
      .Field("depth", &Camera::depth)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("layerCullDistances", &Camera::layerCullDistances)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Operation("Render", &Camera::Render)
      .Operation("ResetAspect", &Camera::ResetAspect)
      .Operation("ResetWorldToCameraMatrix", &Camera::ResetWorldToCameraMatrix)
      .Operation("ResetProjectionMatrix", &Camera::ResetProjectionMatrix);
}
