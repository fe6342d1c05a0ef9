/*
 * Hands out compiled surface programs for drawing. A caller gets the set of a shader name once,
 * then asks it for the program that fits a draw; that program is compiled on first request and
 * kept in a slot numbered by its switches. Building needs a current GL context.
 */
#include "engine/render/gl/GlSurfaceCache.h"

#include <algorithm>

namespace engine::gl {

// Map nodes do not move, so the returned reference stays valid as other names are added.
GlSurfaceCache::Set& GlSurfaceCache::SetOf(const std::string& shader) {
  auto found = sets_.find(shader);
  if (found == sets_.end()) {
    Set set;
    set.shader = shader;
    set.variant = VariantFor(shader);
    found = sets_.emplace(shader, std::move(set)).first;
  }
  return found->second;
}

GlSurface* GlSurfaceCache::SurfaceFor(Set& set, bool textured, bool pointLights, int shadowKernel) {
  ShaderVariant variant = set.variant;
  // Neither switch changes an unlit shader's output, so such draws share one slot instead of
  // compiling duplicates.
  if (!variant.lit) {
    pointLights = false;
    shadowKernel = 0;
  }
  shadowKernel = std::clamp(shadowKernel, 0, kMaxShadowKernel);
  // Textured with a kernel of 3 and no point lights gives 1 | 12 = 13; the largest value is 3 | 20
  // = 23, the last of the kSlots. The clamp above keeps the index in bounds.
  const std::size_t slot =
      (textured ? 1u : 0u) | (pointLights ? 2u : 0u) | static_cast<std::size_t>(shadowKernel) << 2;
  // A failed build is remembered too, so it is not compiled and logged again at the next draw.
  if (set.surfaces[slot] || set.failed[slot]) return set.surfaces[slot].get();
  variant.textured = textured;
  variant.pointLights = pointLights;
  variant.shadowKernel = shadowKernel;
  auto surface = std::make_unique<GlSurface>();
  surface->variant = variant;
  const std::string vs = SurfaceVertexSource(variant), fs = SurfaceFragmentSource(variant);
  if (!surface->program.Build(set.shader, vs.c_str(), fs.c_str())) {
    set.failed[slot] = true;
    return nullptr;
  }
  auto& p = surface->program;
  GlSurface& s = *surface;
  s.viewProj = p.Uniform("uViewProj");
  s.view = p.Uniform("uView");
  s.mainST = p.Uniform("uMainST");
  s.shadowMatrix = p.Uniform("uShadowMatrix");
  s.normalBias = p.Uniform("uNormalBias");
  s.color = p.Uniform("uColor");
  s.mainTex = p.Uniform("uMainTex");
  s.camPos = p.Uniform("uCamPos");
  s.fogColor = p.Uniform("uFogColor");
  s.fogDensity = p.Uniform("uFogDensity");
  s.fogStart = p.Uniform("uFogStart");
  s.sunDir = p.Uniform("uSunDir");
  s.sunColor = p.Uniform("uSunColor");
  s.ambSky = p.Uniform("uAmbSky");
  s.ambGround = p.Uniform("uAmbGround");
  s.shadowMap = p.Uniform("uShadowMap");
  s.shadowStrength = p.Uniform("uShadowStrength");
  s.shadowTexel = p.Uniform("uShadowTexel");
  s.pointCount = p.Uniform("uPointCount");
  s.pointPos = p.Uniform("uPointPos");
  s.pointColor = p.Uniform("uPointColor");
  s.reflTex = p.Uniform("uReflTex");
  s.viewport = p.Uniform("uViewport");
  s.reflectivity = p.Uniform("uReflectivity");
  // Sampler units belong to the program, so setting them once is enough, but it must be in use
  // first. Draw code has to bind the main, shadow and reflection textures to units 0, 1 and 2. The
  // new program stays current afterwards.
  glUseProgram(p.id());
  glUniform1i(s.mainTex, 0);
  glUniform1i(s.shadowMap, 1);
  glUniform1i(s.reflTex, 2);
  set.surfaces[slot] = std::move(surface);
  return set.surfaces[slot].get();
}

// The surfaces stay in their slots with program id 0; empty slots are skipped.
void GlSurfaceCache::Abandon() {
  for (auto& [name, set] : sets_)
    for (auto& surface : set.surfaces)
      if (surface) surface->program.Abandon();
}

}  // namespace engine::gl
