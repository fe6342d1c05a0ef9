#pragma once
// The world's renderer: every frame it draws the enabled cameras in depth order. Per camera it
// culls the registered renderables by layer mask and bounds, tells their behaviours through
// OnWillRenderObject (which may render other cameras first, as planar reflections do), sorts
// opaque draws by state and transparent ones back to front, and hands them to the backend.
//
// Without a window the backend draws nothing but all of the above still runs, so camera
// matrices, visibility and the render hooks behave the same in tests; the game's --headless runs
// switch scene drawing off altogether (World::drawsScenes).
//
// It also pumps the window's events (PollInput, before the input system, whose order is higher)
// and presents the frame (EndFrame). Systems that draw over the 3D view (the UI) render after it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Environment.h"
#include "engine/render/Frustum.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/StaticBatcher.h"

namespace engine {

class World;
class Window;
class Camera;
class Light;
class Renderable;
class RenderBackend;
class FontAtlas;

struct RenderStats {
  int cameras = 0;         // camera renders last frame (reflections included)
  int visible = 0;         // draw items that passed culling, all cameras
  int drawCalls = 0;       // backend draw calls, shadows included
  std::int64_t triangles = 0;  // triangles those draws submitted
  int shadowCasters = 0;
  int staticBatches = 0;
};

class Renderer final : public WorldSystem {
 public:
  explicit Renderer(World& world);
  ~Renderer() override;

  // Draws into the window's GL context from now on; null (or a window without GL) = headless.
  void AttachWindow(Window* window);
  // Draws through this backend from now on (tests hand it one that records what it is given).
  void UseBackend(std::unique_ptr<RenderBackend> backend);
  Window* window() const { return window_; }
  bool hasGpu() const;
  // Drawing on the CPU (llvmpipe): effects that cost a whole extra view scale themselves down.
  bool softwareRasteriser() const;

  // The screen size cameras use for their viewport: the window's drawable, or this when headless.
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height);

  void SetQuality(const QualitySettings& quality);
  const QualitySettings& quality() const { return quality_; }
  // Point lights lit per pixel; reflections drop it to 0 while they render.
  int pixelLightCount() const { return pixelLightCount_; }
  void set_pixelLightCount(int count) { pixelLightCount_ = count < 0 ? 0 : count; }
  // Swaps front and back faces (a mirrored view matrix turns every triangle inside out).
  bool invertCulling() const { return invertCulling_; }
  void set_invertCulling(bool on) { invertCulling_ = on; }
  Environment& environment() { return environment_; }

  // Renders one camera now, target and all; safe to call from inside another camera's render.
  void RenderCamera(Camera& camera);
  Camera* currentCamera() const { return current_; }
  // Enabled cameras on active objects, in the order they were enabled.
  const std::vector<Camera*>& cameras() const { return cameras_; }

  // Frames are kept for screenshots only when asked: the copy stalls a software rasteriser's
  // pipeline (it waits for the frame to finish before presenting), which cost a quarter of the
  // frame time. Scripts that take screenshots switch it on before the first frame.
  void set_keepFrames(bool keep) { keepFrames_ = keep; }
  // Frames cull and draw nothing while the world's drawsScenes() is off. A headless game run
  // turns it off, since nobody can see its 3D view and culling a whole city every frame is a fair
  // share of a race's cost; tests of the renderer keep it on, so that visibility and the render
  // hooks run as in a window.
  // Writes the last kept frame as a PNG; false (logged) without a GPU, without kept frames or on a
  // write error.
  bool Screenshot(const std::string& path);
  // The last finished frame as RGBA rows, bottom row first (tests look at pixels this way).
  bool ReadLastFrame(std::vector<std::uint8_t>& rgba, int& width, int& height);
  const RenderStats& stats() const { return stats_; }
  const StaticBatcher& batcher() const { return batcher_; }

  // Shared resources for the renderables.
  const std::shared_ptr<Material>& defaultMaterial() const { return defaultMaterial_; }
  FontAtlas& font();
  std::shared_ptr<Texture> particleTexture();

  // Registration by the components' enable and disable hooks.
  void Register(Renderable& renderable);
  void Unregister(Renderable& renderable);
  void Register(Camera& camera);
  void Unregister(Camera& camera);
  void Register(Light& light);
  void Unregister(Light& light);

  void PollInput() override;
  void Render() override;
  void EndFrame() override;
  int order() const override { return -100; }

 private:
  struct ViewScratch {
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
  };
  void CollectVisible(Camera& camera, const Frustum& frustum, const Vector3& eye,
                      const Vector3& forward, ViewScratch& out);
  void AddItems(const Mesh& mesh, const std::vector<std::shared_ptr<Material>>& materials,
                const Matrix4x4& model, bool receiveShadows, float depth, ViewScratch& out);
  void RunWillRenderHooks(Renderable& renderable);
  bool MayBeShadowed(const Bounds& box) const;
  bool BeyondCullDistance(const Camera& camera, int layer, const Bounds& box, const Vector3& eye) const;
  void GatherLights(const Vector3& eye, LightData& out) const;
  Light* Sun() const;
  void RenderShadows(Camera& camera);
  static void SortItems(ViewScratch& scratch);

  World& world_;
  Window* window_ = nullptr;
  std::unique_ptr<RenderBackend> backend_;
  int screenWidth_ = 1280;
  int screenHeight_ = 720;
  QualitySettings quality_ = QualitySettings::Level(3);
  int pixelLightCount_ = 2;
  bool invertCulling_ = false;
  Environment environment_;

  std::vector<Renderable*> renderables_;
  std::vector<Camera*> cameras_;
  std::vector<Camera*> ordered_;  // this frame's cameras by depth
  std::vector<Light*> lights_;
  StaticBatcher batcher_;

  std::vector<std::unique_ptr<ViewScratch>> scratch_;  // one per nesting depth
  int nesting_ = 0;
  Camera* current_ = nullptr;
  std::vector<DrawItem> casters_;
  bool shadowsReady_ = false;
  Matrix4x4 shadowMatrix_;
  Frustum shadowVolume_;  // what the shadow map covers: nothing outside it can be shadowed
  bool keepFrames_ = false;
  RenderStats stats_;
  RenderStats building_;

  std::shared_ptr<Material> defaultMaterial_;
  std::unique_ptr<FontAtlas> font_;
  std::shared_ptr<Texture> particleTexture_;
};

}  // namespace engine
