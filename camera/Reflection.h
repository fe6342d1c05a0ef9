#pragma once
// A flat surface that mirrors the scene (a wet road, water, a polished floor). Whenever a camera
// is about to draw the surface, the scene is drawn once more from that camera's mirror image
// below the surface's plane into a square render texture, which the surface's materials receive
// in their "_ReflectionTex" slot. Every camera that sees the surface gets a hidden reflection
// camera of its own; all of them share the one texture. While any surface renders its
// reflection, no other surface renders one, so reflections never nest.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

namespace Kestrel {

enum class ReflectionQuality { Low = 0, Medium = 1, High = 2 };

class Reflection : public engine::Behaviour {
 public:
  // The texture side: 256, 512 or 1024 pixels. A software rasteriser caps it (kSoftwareTextureSize).
  ReflectionQuality reflectionQuality = ReflectionQuality::Low;
  // Render the reflection without per-pixel point lights.
  bool m_DisablePixelLights = true;
  // Metres the clipping plane is moved off the surface along its normal.
  float m_ClipPlaneOffset = 0.02f;
  // Layers drawn into the reflection; layer 4 (the water's own) is always left out.
  int m_ReflectLayers = -1;

  static constexpr int kWaterLayer = 4;
  // On a software rasteriser the extra view is paid for pixel by pixel on the CPU; a texture this
  // size still holds a sharp mirror of the hills at the size the surface covers on screen.
  static constexpr int kSoftwareTextureSize = 256;

  void OnWillRenderObject() override;
  void OnDisable() override;

  // Read-outs for tests and tools.
  int textureSize() const { return m_TextureSize; }
  const std::shared_ptr<engine::RenderTexture>& reflectionTexture() const { return m_ReflectionTexture; }
  // The reflection camera made for `source`, or null.
  engine::Camera* ReflectionCameraFor(const engine::Camera& source) const;
  std::size_t reflectionCameraCount() const { return m_ReflectionCameras.size(); }
  static bool insideRendering() { return s_InsideRendering; }

  // The mirror matrix of the plane (a, b, c, d) with a unit normal (a, b, c).
  static engine::Matrix4x4 CalculateReflectionMatrix(const engine::Vector4& plane);
  static int TextureSizeFor(ReflectionQuality quality);

 private:
  struct MirrorCamera {
    engine::Ref<engine::Camera> source;
    engine::Ref<engine::Camera> mirror;
  };

  engine::Camera& CreateMirrorObjects(engine::Camera& currentCamera);
  static void UpdateCameraModes(const engine::Camera& src, engine::Camera* dest);
  // A plane through `pos` with `normal`, in the camera's own space (side sign flips it).
  engine::Vector4 CameraSpacePlane(const engine::Camera& cam, const engine::Vector3& pos,
                                   const engine::Vector3& normal, float sideSign) const;
  void RenderMirror(engine::Camera& current);
  void HandTextureToMaterials(const std::shared_ptr<engine::RenderTexture>& texture);

  int m_TextureSize = 256;
  std::vector<MirrorCamera> m_ReflectionCameras;
  std::shared_ptr<engine::RenderTexture> m_ReflectionTexture;
  int m_OldReflectionTextureSize = 0;
  // Shared by every surface: true while one of them draws its reflection.
  static bool s_InsideRendering;
};

}  // namespace Kestrel
