#pragma once
// GLSL sources of the built-in shaders. One lit/unlit source compiled with a few switches covers
// every surface shader; the sky and the shadow depth pass have their own.
#include <string>
#include <string_view>

namespace engine::gl {

struct ShaderVariant {
  bool lit = false;
  bool billboard = false;   // particles: quads spread out in view space
  bool reflective = false;  // samples _ReflectionTex in screen space
  bool textAlpha = false;   // glyph atlas: coverage in alpha
  bool blend = false;
  bool depthWrite = true;
  bool cull = true;
  bool polygonOffset = false;  // decals lie on the road
  // Chosen per draw rather than by name. These are compiled in, not switched by uniforms: a
  // software rasteriser runs both sides of every branch, so a texture fetch, a light loop or a
  // shadow filter costs every pixel even where it is switched off.
  bool textured = true;
  bool pointLights = true;
  int shadowKernel = 0;  // 0: no shadows; else texels a side of the shadow filter (1..5)
};

// The variant of a shader name; names that are not built in give the lit standard variant.
ShaderVariant VariantFor(std::string_view shader);
std::string SurfaceVertexSource(const ShaderVariant& v);
std::string SurfaceFragmentSource(const ShaderVariant& v);
const char* SkyVertexSource();
const char* SkyFragmentSource();
const char* DepthVertexSource();
const char* DepthFragmentSource();
// The whole window as one rectangle (a strip of four vertices, no attributes) with texture
// coordinates 0..1, for the passes below.
const char* WindowQuadVertexSource();
// Fast approximate anti-aliasing over the finished 3D image, for rasterisers where
// multisampling costs a full shading pass per sample (llvmpipe).
const char* FxaaFragmentSource();
// The finished 3D image stretched over the window, filtered.
const char* UpscaleFragmentSource();

}  // namespace engine::gl
