#pragma once
// The OpenGL 3.3 core backend: a forward renderer drawing into an off-screen scene target (MSAA
// and render scale by quality), resolved to the window; a sun shadow map with PCF; the sky
// gradient; instanced draws for runs of the same mesh and material.
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlFrameTarget.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlSurfaceCache.h"
#include "engine/render/gl/GlTextureCache.h"

namespace engine {

class GlBackend final : public RenderBackend {
 public:
  GlBackend();
  ~GlBackend() override;
  // Compiles the fixed programs; false when the context cannot run them.
  bool Initialise();

  bool drawsPixels() const override { return true; }
  bool softwareRasteriser() const override { return softwareRasteriser_; }
  void BeginFrame(int width, int height, const QualitySettings& quality) override;
  void RenderShadowMap(const Matrix4x4& lightViewProjection, std::span<const DrawItem> casters) override;
  void RenderView(const ViewData& view, const LightData& lights, const Environment& environment,
                  std::span<const DrawItem> opaque, std::span<const DrawItem> transparent) override;
  void FinishFrame() override;
  void BeforePresent() override;
  bool Screenshot(const std::string& path) override;
  bool ReadLastFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
  int drawCalls() const override { return drawCalls_; }
  std::int64_t triangles() const override { return triangles_; }
  void SetDefaultParticleTexture(std::shared_ptr<Texture> texture) override {
    particleTexture_ = std::move(texture);
  }

 private:
  using Surface = gl::GlSurface;
  using Target = gl::GlFrameTarget;

  void SetViewUniforms(Surface& s);
  void DrawList(std::span<const DrawItem> items, std::size_t instanceBase);
  void UploadInstances(std::span<const DrawItem> a, std::span<const DrawItem> b);
  void BindInstances(std::size_t first);
  // One instanced draw of a sub-mesh range, counted in the frame's statistics.
  void DrawInstanced(const gl::GlMesh::Range& range, std::size_t firstInstance, std::size_t instances);
  void DrawSky();
  // Draws `source` over the whole window through `program` (a window quad, see GlShaders.h).
  void DrawOverWindow(gl::GlProgram& program, const Target& source);
  void DrawDepthPrepass(std::span<const DrawItem> opaque);
  // The texture a material draws with, or 0 for none (plain colour).
  GLuint MainTextureOf(const gl::ShaderVariant& variant, const Material& m);
  void BindMaterialTextures(Surface& s, const Material& m, GLuint mainTexture);

  gl::GlSurfaceCache surfaces_;
  gl::GlProgram sky_;
  gl::GlProgram depth_;
  gl::GlProgram fxaa_;
  gl::GlProgram upscale_;
  bool softwareRasteriser_ = false;  // llvmpipe and friends: FXAA stands in for MSAA
  bool fxaaThisFrame_ = false;
  GLuint emptyVao_ = 0;
  GLuint instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0;
  std::vector<float> instanceData_;

  gl::GlMeshCache meshes_;
  gl::GlTextureCache textures_;

  GLuint shadowFbo_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 0;
  Target scene_;      // where screen cameras draw (MSAA, render scale)
  Target resolved_;   // single-sample copy of scene_ when it is multisampled
  Target lastFrame_;  // the presented frame, for screenshots
  bool lastFrameValid_ = false;

  int screenWidth_ = 0, screenHeight_ = 0;
  QualitySettings quality_;
  int drawCalls_ = 0;
  std::int64_t triangles_ = 0;
  std::shared_ptr<Texture> particleTexture_;
  std::uint64_t frame_ = 0;
  std::uint64_t viewSerial_ = 0;

  // The view being drawn.
  const ViewData* view_ = nullptr;
  const LightData* lights_ = nullptr;
  const Environment* environment_ = nullptr;
  Matrix4x4 viewProjection_;
  float viewportPixels_[4] = {};
  GLuint currentTargetTexture_ = 0;
};

}  // namespace engine
