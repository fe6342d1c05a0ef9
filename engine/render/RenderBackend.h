#pragma once
// The drawing half of the renderer. The null backend (headless runs and tests) draws nothing; the
// OpenGL backend lives in engine/render/gl.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/DrawItem.h"
#include "engine/render/Environment.h"
#include "engine/render/QualitySettings.h"

namespace engine {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool drawsPixels() const = 0;
  // Mesa's llvmpipe and friends: every pixel is shaded on the CPU.
  virtual bool softwareRasteriser() const { return false; }
  virtual void BeginFrame(int /*width*/, int /*height*/, const QualitySettings& /*quality*/) {}
  virtual void RenderShadowMap(const Matrix4x4& /*lightViewProjection*/,
                               std::span<const DrawItem> /*casters*/) {}
  virtual void RenderView(const ViewData& /*view*/, const LightData& /*lights*/,
                          const Environment& /*environment*/, std::span<const DrawItem> /*opaque*/,
                          std::span<const DrawItem> /*transparent*/) {}
  // Puts the finished 3D image on the screen (overlays draw after this).
  virtual void FinishFrame() {}
  // Keeps a copy of the finished screen (overlays included) for screenshots.
  virtual void BeforePresent() {}
  virtual bool Screenshot(const std::string& /*path*/) { return false; }
  // The last finished frame as RGBA rows, bottom row first; false when there is none.
  virtual bool ReadLastFrame(std::vector<std::uint8_t>& /*rgba*/, int& /*width*/, int& /*height*/) {
    return false;
  }
  virtual int drawCalls() const { return 0; }
  virtual std::int64_t triangles() const { return 0; }  // submitted last frame, all passes
  // What a particle material without a texture of its own draws: a soft round puff.
  virtual void SetDefaultParticleTexture(std::shared_ptr<Texture> /*texture*/) {}
};

class NullBackend final : public RenderBackend {
 public:
  bool drawsPixels() const override { return false; }
};

}  // namespace engine
