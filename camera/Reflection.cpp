/*
 * Draws a mirrored view of the scene just before a camera draws the surface. OnWillRenderObject
 * decides whether a reflection is due; RenderMirror then gets the camera's partner from
 * CreateMirrorObjects, copies the settings, builds the mirrored view and clipped projection,
 * renders, and passes the texture to the materials. RenderScope guards the renderer state
 * throughout, and its shared flag stops the mirrored draw from starting another. Textures and
 * partner cameras are kept between frames until OnDisable drops them.
 */
#include "camera/Reflection.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderable.h"
#include "engine/render/Renderer.h"

using engine::Camera;
using engine::Matrix4x4;
using engine::Vector3;
using engine::Vector4;

namespace Kestrel {

bool Reflection::s_InsideRendering = false;

namespace {

constexpr const char* kSlot = "_ReflectionTex";

// Puts back everything a reflection render changes, however it ends: the shared flag, the
// renderer's light budget and winding, and the reflection camera's place. An exception thrown
// while the mirror view draws would otherwise leave the flag set and no surface would ever
// reflect again.
class RenderScope {
 public:
  // Must be built before RenderMirror changes the light count or winding, because the values read
  // here are the ones put back.
  RenderScope(engine::Renderer& renderer, bool& inside) : renderer_(renderer), inside_(inside) {
    inside_ = true;
    pixelLights_ = renderer.pixelLightCount();
    culling_ = renderer.invertCulling();
  }
  // mirror_ is still null if the render ended before ReturnTo, and then there is no position to
  // restore.
  ~RenderScope() {
    if (mirror_) mirror_->set_position(home_);
    renderer_.set_invertCulling(culling_);
    renderer_.set_pixelLightCount(pixelLights_);
    inside_ = false;
  }
  // A copy would restore the state a second time and clear the flag too early.
  RenderScope(const RenderScope&) = delete;
  RenderScope& operator=(const RenderScope&) = delete;
  // RenderMirror passes the viewing camera's position as home, so that is where the partner rests
  // between renders.
  void ReturnTo(engine::Transform& mirror, const Vector3& home) {
    mirror_ = &mirror;
    home_ = home;
  }

 private:
  engine::Renderer& renderer_;
  bool& inside_;
  int pixelLights_ = 0;
  bool culling_ = false;
  engine::Transform* mirror_ = nullptr;
  Vector3 home_;
};

}  // namespace

// Low and any unlisted value share the default of 256.
int Reflection::TextureSizeFor(ReflectionQuality quality) {
  switch (quality) {
    case ReflectionQuality::Medium: return 512;
    case ReflectionQuality::High: return 1024;
    default: return 256;
  }
}

// Matches by identity, not by settings. The result is also null when the entry is there but its
// partner has gone.
Camera* Reflection::ReflectionCameraFor(const Camera& source) const {
  for (const MirrorCamera& m : m_ReflectionCameras)
    if (m.source.get() == &source) return m.mirror.get();
  return nullptr;
}

void Reflection::OnWillRenderObject() {
  auto* renderable = gameObject().GetComponent<engine::Renderable>();
  if (!enabled() || !renderable || !renderable->material() || !renderable->enabled()) return;
  engine::Renderer& renderer = world().System<engine::Renderer>();
  Camera* current = renderer.currentCamera();
  // The mirrored draw can reach this callback too, for this surface or another; the flag ends it
  // here instead of recursing.
  if (!current || s_InsideRendering) return;
  if (!renderer.quality().reflections) {
    // Switched off by the quality level: the surface shows its own colour, not a stale mirror.
    if (m_ReflectionTexture) HandTextureToMaterials(nullptr);
    return;
  }
  RenderMirror(*current);
}

void Reflection::RenderMirror(Camera& current) {
  engine::Renderer& renderer = world().System<engine::Renderer>();
  // Declared first so that it is destroyed last, after the render and the hand-over, on a throw as
  // well.
  RenderScope scope(renderer, s_InsideRendering);
  Camera& mirror = CreateMirrorObjects(current);

  const Vector3 pos = transform().position();
  const Vector3 normal = transform().up();
  if (m_DisablePixelLights) renderer.set_pixelLightCount(0);
  UpdateCameraModes(current, &mirror);

  // Puts the plane in the form n.x + d = 0, raised by the offset: a floor at height 2 with offset
  // 0.02 gives d = -2.02.
  const float d = -Vector3::Dot(normal, pos) - m_ClipPlaneOffset;
  const Matrix4x4 reflection = CalculateReflectionMatrix({normal.x, normal.y, normal.z, d});
  const Vector3 oldPosition = current.transform().position();
  const Vector3 newPosition = reflection.MultiplyPoint(oldPosition);
  // World points are mirrored first and then seen through the source's view. This has to precede
  // CameraSpacePlane, which reads the matrix back.
  mirror.set_worldToCameraMatrix(current.worldToCameraMatrix() * reflection);

  const Vector4 clipPlane = CameraSpacePlane(mirror, pos, normal, 1.0f);
  // Tilts the near plane onto the surface. Without it, objects beneath the surface would show up
  // in the mirror.
  mirror.set_projectionMatrix(current.CalculateObliqueMatrix(clipPlane));
  // Clears bit 4, so the default mask of -1 keeps every other layer.
  mirror.cullingMask = m_ReflectLayers & ~(1 << kWaterLayer);
  mirror.targetTexture = m_ReflectionTexture;

  // Mirroring reverses the winding of triangles; with normal culling the front faces would vanish
  // and the back faces show.
  renderer.set_invertCulling(true);
  // Registered before the move, so the position is put back even if the render throws.
  scope.ReturnTo(mirror.transform(), oldPosition);
  mirror.transform().set_position(newPosition);
  const Vector3 euler = current.transform().eulerAngles();
  mirror.transform().set_eulerAngles({0.0f, euler.y, euler.z});
  mirror.Render();

  // All viewing cameras share this texture, which works because it is redrawn for each one just
  // before that camera draws the surface.
  HandTextureToMaterials(m_ReflectionTexture);
}

void Reflection::HandTextureToMaterials(const std::shared_ptr<engine::RenderTexture>& texture) {
  auto* renderable = gameObject().GetComponent<engine::Renderable>();
  if (!renderable) return;
  // Materials without the slot are skipped, so a renderable may mix mirroring and plain ones. A
  // null texture empties the slot.
  for (const auto& material : renderable->materials)
    if (material && material->HasProperty(kSlot)) material->SetTexture(kSlot, texture);
}

// Works in a fixed order: texture, removal of dead pairs, lookup, and creation only if the lookup
// finds nothing.
Camera& Reflection::CreateMirrorObjects(Camera& currentCamera) {
  engine::Renderer& renderer = world().System<engine::Renderer>();
  m_TextureSize = TextureSizeFor(reflectionQuality);
  // High asks for 1024, but a software rasteriser brings it down to 256.
  if (renderer.softwareRasteriser()) m_TextureSize = std::min(m_TextureSize, kSoftwareTextureSize);
  if (!m_ReflectionTexture || m_TextureSize != m_OldReflectionTextureSize) {
    m_ReflectionTexture = std::make_shared<engine::RenderTexture>(m_TextureSize, m_TextureSize, 16);
    m_ReflectionTexture->name = "__MirrorReflection" + std::to_string(id().index);
    m_ReflectionTexture->isPowerOfTwo = true;
    m_OldReflectionTextureSize = m_TextureSize;
    // Existing partners still point at the replaced texture and must be moved to the new one.
    for (MirrorCamera& m : m_ReflectionCameras)
      if (m.mirror) m.mirror->targetTexture = m_ReflectionTexture;
  }

  // Cameras that have gone since they last saw the surface take their reflection camera along.
  std::erase_if(m_ReflectionCameras, [this](const MirrorCamera& m) {
    // A pair stays only while both cameras live. If just the partner has gone, the pair is dropped
    // here and a new one is made below.
    if (m.source && m.mirror) return false;
    if (m.mirror) world().DestroyImmediate(m.mirror->gameObject());
    return true;
  });
  if (Camera* existing = ReflectionCameraFor(currentCamera)) return *existing;

  std::string name = "Mirror Refl Camera id" + std::to_string(id().index) + " for " +
                     std::to_string(currentCamera.id().index);
  engine::Scene* scene = gameObject().scene();
  engine::SceneObject& object = scene ? world().CreateObject(std::move(name), *scene) : world().CreateObject(std::move(name));
  // Added disabled: it renders only when asked, so the renderer never draws it on its own.
  auto& camera = object.AddComponent<Camera>();
  camera.set_enabled(false);
  object.transform().set_position(transform().position());
  object.transform().set_rotation(transform().rotation());
  m_ReflectionCameras.push_back({engine::Ref<Camera>(currentCamera), engine::Ref<Camera>(camera)});
  return camera;
}

// Runs on every render, so changes to the source, such as a zoom, reach its partner. RenderMirror
// sets the projection matrix afterwards.
void Reflection::UpdateCameraModes(const Camera& src, Camera* dest) {
  if (!dest) return;
  dest->clearFlags = src.clearFlags;
  dest->backgroundColor = src.backgroundColor;
  // The sky is drawn from the scene's environment for every camera that clears to it, so the
  // reflection camera's clear flags are all it needs to mirror the sky.
  dest->farClipPlane = src.farClipPlane;
  dest->nearClipPlane = src.nearClipPlane;
  dest->orthographic = src.orthographic;
  dest->fieldOfView = src.fieldOfView;
  dest->set_aspect(src.aspect());
  dest->orthographicSize = src.orthographicSize;
  // The source's draw distances per layer stand too: what the camera stops drawing in the fog it
  // need not see mirrored either.
  dest->layerCullDistances = src.layerCullDistances;
}

// For an untransformed camera and a floor at height 0 with offset 0.02, the result is (0, 1, 0,
// -0.02). The normal is turned as a direction, without the camera's translation.
Vector4 Reflection::CameraSpacePlane(const Camera& cam, const Vector3& pos, const Vector3& normal,
                                     float sideSign) const {
  const Vector3 offsetPos = pos + normal * m_ClipPlaneOffset;
  const Matrix4x4 m = cam.worldToCameraMatrix();
  const Vector3 c = m.MultiplyPoint(offsetPos);
  const Vector3 n = Vector3::Normalize(m.MultiplyVector(normal)) * sideSign;
  return {n.x, n.y, n.z, -Vector3::Dot(c, n)};
}

// Moves a point by twice its distance to the plane, against the normal. With plane (0, 1, 0,
// -2.02), a camera at height 5 lands at -0.96. A normal that is not of unit length would scale the
// image as well. The last row stays that of the identity.
Matrix4x4 Reflection::CalculateReflectionMatrix(const Vector4& p) {
  Matrix4x4 r = Matrix4x4::identity();
  r(0, 0) = 1.0f - 2.0f * p.x * p.x;
  r(0, 1) = -2.0f * p.x * p.y;
  r(0, 2) = -2.0f * p.x * p.z;
  r(0, 3) = -2.0f * p.x * p.w;
  r(1, 0) = -2.0f * p.y * p.x;
  r(1, 1) = 1.0f - 2.0f * p.y * p.y;
  r(1, 2) = -2.0f * p.y * p.z;
  r(1, 3) = -2.0f * p.y * p.w;
  r(2, 0) = -2.0f * p.z * p.x;
  r(2, 1) = -2.0f * p.z * p.y;
  r(2, 2) = 1.0f - 2.0f * p.z * p.z;
  r(2, 3) = -2.0f * p.z * p.w;
  return r;
}

void Reflection::OnDisable() {
  if (m_ReflectionTexture) {
    // Clears the slots while the texture is still held, so the materials do not go on showing an
    // old mirror.
    HandTextureToMaterials(nullptr);
    m_ReflectionTexture.reset();
  }
  // The partners are objects of their own, not children of the surface, so they have to be
  // destroyed explicitly.
  for (MirrorCamera& m : m_ReflectionCameras)
    if (m.mirror) world().DestroyImmediate(m.mirror->gameObject());
  m_ReflectionCameras.clear();
  m_OldReflectionTextureSize = 0;
}

}  // namespace Kestrel

BUSGAME_REFLECT_ENUM(Kestrel::ReflectionQuality) {
  using Q = Kestrel::ReflectionQuality;
  e.Value(Q::Low, "Low").Value(Q::Medium, "Medium").Value(Q::High, "High");
}

// Only the settings are registered; the texture and partner cameras are rebuilt on demand.
BUSGAME_REFLECT(Kestrel::Reflection) {
  using R = Kestrel::Reflection;
  type.Base<engine::Behaviour>()
      .Field("reflectionQuality", &R::reflectionQuality)
      .Field("m_DisablePixelLights", &R::m_DisablePixelLights)
      .Field("m_ClipPlaneOffset", &R::m_ClipPlaneOffset)
      .Field("m_ReflectLayers", &R::m_ReflectLayers);
}
