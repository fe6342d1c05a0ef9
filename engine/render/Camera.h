#pragma once
// A camera draws the layers of its culling mask into its target texture, or into its rect of the
// screen, after every camera of lower depth. Matrices follow the engine's convention (view space
// left-handed, looking along +z; see engine/math/Matrix4x4.h). Screen points have their origin
// at the bottom left in pixels; viewport points run 0..1; z is the distance along the view axis.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/render/Ray.h"

namespace engine {

class RenderTexture;
class World;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour {
 public:
  float depth = 0.0f;
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  int cullingMask = -1;
  // Per layer (by index), how far away its renderers are still drawn, in metres from the camera
  // to the nearest point of their bounds, times the quality level's `lodBias`; 0 or missing: as
  // far as the far plane. Small scenery vanishes in the distance fog without being drawn.
  std::vector<float> layerCullDistances;
  std::shared_ptr<RenderTexture> targetTexture;
  bool orthographic = false;
  float orthographicSize = 5.0f;
  Rect rect{0, 0, 1, 1};  // normalised viewport

  // Width over height; follows the viewport unless set.
  float aspect() const;
  void set_aspect(float value) { aspect_ = value; }
  void ResetAspect() { aspect_.reset(); }

  // The viewport in pixels of the target (texture or screen).
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  // World to camera space: the inverse of the camera's pose unless set explicitly (mirrors).
  Matrix4x4 worldToCameraMatrix() const;
  void set_worldToCameraMatrix(const Matrix4x4& m) { worldToCamera_ = m; }
  void ResetWorldToCameraMatrix() { worldToCamera_.reset(); }
  Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
  Matrix4x4 projectionMatrix() const;
  void set_projectionMatrix(const Matrix4x4& m) { projection_ = m; }
  void ResetProjectionMatrix() { projection_.reset(); }
  Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // This camera's projection with its near plane replaced by `clipPlane` (camera space,
  // (n, d) with visible points on the side n.p + d > 0); the far plane is tilted to keep the
  // depth range (Lengyel's oblique frustum).
  Matrix4x4 CalculateObliqueMatrix(const Vector4& clipPlane) const;

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // The same for many points, with the camera's matrices built once (`screen` as long as `world`).
  void WorldToScreenPoints(std::span<const Vector3> world, std::span<Vector3> screen) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ViewportPointToRay(const Vector3& viewport) const;

  // Draws this camera now (cameras that are disabled render only this way).
  void Render();

  // The first enabled camera tagged "MainCamera", or null.
  static Camera* main(World& world);
  // Enabled cameras on active objects.
  static const std::vector<Camera*>& allCameras(World& world);
  // The camera being drawn right now (inside OnWillRenderObject), or null.
  static Camera* current(World& world);

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::optional<float> aspect_;
  std::optional<Matrix4x4> worldToCamera_;
  std::optional<Matrix4x4> projection_;
};

}  // namespace engine
