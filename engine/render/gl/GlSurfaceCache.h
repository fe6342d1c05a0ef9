#pragma once
// The lit/unlit surface programs, one per shader name and variant (textured, point lights, shadow
// filter size), compiled on first use with their uniform locations looked up once.
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShaders.h"

namespace engine::gl {

struct GlSurface {
  GlProgram program;
  ShaderVariant variant;
  GLint viewProj, view, mainST, shadowMatrix, normalBias, color, mainTex, camPos, fogColor, fogDensity,
      fogStart, sunDir, sunColor, ambSky, ambGround, shadowMap, shadowStrength, shadowTexel, pointCount,
      pointPos, pointColor, reflTex, viewport, reflectivity;
  std::uint64_t viewSerial = 0;  // the view whose uniforms it holds
};

class GlSurfaceCache {
 public:
  static constexpr int kMaxShadowKernel = 5;

  struct Set;
  // The programs of a shader name and the built-in variant it stands for (made on first use; an
  // unknown name was warned about as its material loaded).
  Set& SetOf(const std::string& shader);
  // Its program for one draw: with or without the main texture and the point-light loop, and with
  // the shadow filter of the given size (0: unshadowed). Built on first use; null if it fails.
  GlSurface* SurfaceFor(Set& set, bool textured, bool pointLights, int shadowKernel);
  // Forgets every program without GL calls (the context is already gone).
  void Abandon();

  static constexpr std::size_t kSlots = 4 * (kMaxShadowKernel + 1);
  struct Set {
    std::string shader;
    ShaderVariant variant;
    // By (textured ? 1 : 0) | (pointLights ? 2 : 0) | shadowKernel << 2.
    std::unique_ptr<GlSurface> surfaces[kSlots];
    bool failed[kSlots] = {};
  };

 private:
  std::map<std::string, Set, std::less<>> sets_;
};

}  // namespace engine::gl
