#pragma once
// What the renderer hands its backend for one view: draw items already culled and sorted, the
// lights that reach the view, and where the view goes.
#include <cstdint>
#include <span>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"

namespace engine {

class RenderTexture;

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Matrix4x4 model;
  std::uint32_t subMesh = 0;
  int queue = Material::kQueueGeometry;
  float depth = 0.0f;  // along the view axis, for back-to-front sorting
  bool receiveShadows = true;
  bool frontToBack = false;  // a static batch: drawn after the one-off meshes, nearest first
};

inline constexpr int kMaxPointLights = 4;

struct LightData {
  bool hasSun = false;
  Vector3 sunDirection{0, -1, 0};  // the way the light travels
  Color sunColor = Color::white();
  float sunIntensity = 1.0f;
  bool sunShadows = false;
  float shadowStrength = 0.75f;
  int pointCount = 0;
  Vector4 pointPositionRange[kMaxPointLights];
  Color pointColor[kMaxPointLights];  // intensity folded in
};

struct ViewData {
  Matrix4x4 view;
  Matrix4x4 projection;
  Vector3 position;
  RenderTexture* target = nullptr;  // null: the screen
  Rect viewport;                    // normalised rect of the target
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color background;
  bool invertCulling = false;
  bool orthographic = false;  // maps and overhead views: no distance fog
  bool useShadows = false;
  Matrix4x4 shadowMatrix;  // world to shadow-map texture space (0..1)
};

}  // namespace engine
