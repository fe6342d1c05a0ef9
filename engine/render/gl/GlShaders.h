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
};

// The variant of a shader name; unknown names give the lit standard variant and known=false.
ShaderVariant VariantFor(std::string_view shader, bool& known);
std::string SurfaceVertexSource(const ShaderVariant& v);
std::string SurfaceFragmentSource(const ShaderVariant& v);
const char* SkyVertexSource();
const char* SkyFragmentSource();
const char* DepthVertexSource();
const char* DepthFragmentSource();
// Fast approximate anti-aliasing over the finished 3D image, for rasterisers where
// multisampling costs a full shading pass per sample (llvmpipe).
const char* FxaaVertexSource();
const char* FxaaFragmentSource();

}  // namespace engine::gl
