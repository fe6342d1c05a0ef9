#pragma once
// The OpenGL 3.3 core backend: a forward renderer drawing into an off-screen scene target (MSAA
// and render scale by quality), resolved to the window; a sun shadow map with PCF; the sky
// gradient; instanced draws for runs of the same mesh and material.
#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShaders.h"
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
  struct Surface {
    gl::GlProgram program;
    gl::ShaderVariant variant;
    GLint viewProj, view, mainST, shadowMatrix, normalBias, color, mainTex, camPos, fogColor, fogDensity,
        fogStart, sunDir, sunColor, ambSky, ambGround, shadowMap, shadowStrength,
        shadowTexel, pointCount, pointPos, pointColor, reflTex, viewport, reflectivity;
    std::uint64_t viewSerial = 0;  // the view whose uniforms it holds
  };
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
    bool colorIsTexture = false;
  };

  struct SurfaceSet;
  // The programs of a shader name and the built-in variant it stands for (made on first use, with
  // one warning for an unknown name).
  SurfaceSet& SetOf(const std::string& shader);
  // Its program for one draw: with or without the main texture and the point-light loop, and with
  // the shadow filter of the given size (0: unshadowed). Built on first use; null if it fails.
  Surface* SurfaceFor(SurfaceSet& set, bool textured, bool pointLights, int shadowKernel);
  void SetViewUniforms(Surface& s);
  void DrawList(std::span<const DrawItem> items, std::size_t instanceBase);
  void UploadInstances(std::span<const DrawItem> a, std::span<const DrawItem> b);
  void BindInstances(std::size_t first);
  // One instanced draw of a sub-mesh range, counted in the frame's statistics.
  void DrawInstanced(const gl::GlMesh::Range& range, std::size_t firstInstance, std::size_t instances);
  void DrawSky();
  void DrawDepthPrepass(std::span<const DrawItem> opaque);
  void EnsureTarget(Target& t, int width, int height, int samples, bool colorTexture);
  static void FreeTarget(Target& t);
  // The texture a material draws with, or 0 for none (plain colour).
  GLuint MainTextureOf(const gl::ShaderVariant& variant, const Material& m);
  void BindMaterialTextures(Surface& s, const Material& m, GLuint mainTexture);

  static constexpr int kMaxShadowKernel = 5;
  static constexpr std::size_t kSurfaceSlots = 4 * (kMaxShadowKernel + 1);
  struct SurfaceSet {
    std::string shader;
    gl::ShaderVariant variant;
    // By (textured ? 1 : 0) | (pointLights ? 2 : 0) | shadowKernel << 2.
    std::unique_ptr<Surface> surfaces[kSurfaceSlots];
    bool failed[kSurfaceSlots] = {};
  };
  std::map<std::string, SurfaceSet, std::less<>> surfaces_;
  gl::GlProgram sky_;
  gl::GlProgram depth_;
  gl::GlProgram fxaa_;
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
