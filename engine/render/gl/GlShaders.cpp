/*
 * Produces the GLSL text of the renderer's programs as plain strings, without calling GL or
 * keeping state. For surfaces, a shader name becomes a ShaderVariant, its flags become #define
 * lines, and those go in front of one shared vertex body and one shared fragment body. The
 * fragment body also holds a marker that is replaced by a generated shadow filter. Both stages of
 * a program should be made from the same variant, or the fragment stage may read a vShadow that
 * the vertex stage left at zero. The sky, depth and window passes use fixed sources.
 */
#include "engine/render/gl/GlShaders.h"

#include <fmt/format.h>

namespace engine::gl {

// Names are compared exactly and with case. The plain unlit names keep all the defaults: opaque,
// culled, depth written. The per-draw fields (textured, pointLights, shadowKernel) are left for
// GlSurfaceCache::SurfaceFor to set.
ShaderVariant VariantFor(std::string_view s) {
  ShaderVariant v;
  if (s == "Standard" || s == "Diffuse" || s == "Legacy Shaders/Diffuse") {
    v.lit = true;
  } else if (s == "Unlit" || s == "Unlit/Color" || s == "Unlit/Texture") {
  } else if (s == "Transparent/Diffuse") {
    v.lit = true;
    v.blend = true;
    v.depthWrite = false;
  } else if (s == "Particles" || s.rfind("Particles/", 0) == 0) {
    // rfind from position 0 is a prefix test: "Particles/Glow" lands here, while
    // "My/Particles/Glow" falls through to the lit default.
    v.billboard = true;
    v.blend = true;
    v.depthWrite = false;
    v.cull = false;
  } else if (s == "Decal/VertexAlpha") {
    v.lit = true;
    v.blend = true;
    v.depthWrite = false;
    v.polygonOffset = true;
  } else if (s == "Reflective") {
    v.lit = true;
    v.reflective = true;
  } else if (s == "Text") {
    v.textAlpha = true;
    v.blend = true;
    v.depthWrite = false;
    v.cull = false;
  } else {
    v.lit = true;
  }
  return v;
}

namespace {

// Has to come first in the source, because GLSL allows nothing but comments and white space before
// #version.
std::string Defines(const ShaderVariant& v) {
  std::string d = "#version 330 core\n";
  if (v.lit) d += "#define LIT\n";
  if (v.billboard) d += "#define BILLBOARD\n";
  if (v.reflective) d += "#define REFLECT\n";
  if (v.textAlpha) d += "#define TEXT\n";
  // Text takes its coverage from the texture's alpha, so it samples the texture even when the draw
  // asks for an untextured variant.
  if (v.textured || v.textAlpha) d += "#define TEXTURED\n";
  if (v.pointLights) d += "#define POINT_LIGHTS\n";
  // Defined even when 0, since the fragment body tests it with #if. Unlit variants get 0 because
  // the shadow uniforms exist only under LIT.
  d += fmt::format("#define SHADOW_KERNEL {}\n", v.lit ? v.shadowKernel : 0);
  return d;
}

// aModel is a mat4 and so fills attribute locations 4 to 7. For billboards aNormal is no normal: x
// and y are offsets along the camera's right and up axes and z scales them, so (0.5, -0.5, 2)
// moves the vertex 1 right and 1 down. Any change to how gl_Position is computed without BILLBOARD
// must be repeated in DepthVertexSource.
const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uView;
uniform vec4 uMainST;
uniform mat4 uShadowMatrix;
uniform float uNormalBias;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
invariant gl_Position;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
#ifdef BILLBOARD
  vec3 right = vec3(uView[0][0], uView[1][0], uView[2][0]);
  vec3 up = vec3(uView[0][1], uView[1][1], uView[2][1]);
  world.xyz += (right * aNormal.x + up * aNormal.y) * aNormal.z;
  vNormal = -vec3(uView[0][2], uView[1][2], uView[2][2]);
#else
  // The cofactor matrix turns normals as the inverse transpose does, up to a scale that the
  // fragment stage normalises away, at the price of three cross products instead of an inverse;
  // the sign of the determinant keeps mirrored instances facing out.
  mat3 m = mat3(aModel);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vNormal = cofactor * aNormal * sign(dot(m[0], cofactor[0]));
#endif
  vWorld = world.xyz;
  vUv = aUv * uMainST.xy + uMainST.zw;
  vColor = aColor;
#ifdef LIT
  vShadow = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * uNormalBias, 1.0);
#else
  vShadow = vec4(0.0);
#endif
  gl_Position = uViewProj * world;
}
)";

// The order matters: tint, light, reflection, then fog, so that fog also covers reflections; alpha
// comes from the tint alone. Points outside the shadow map count as lit, and the rim fade reaches
// full shadow 1/12 of the map inwards: 0.05 from the edge gives 0.6. A point light's w is its
// range, with squared falloff, so half way out a quarter is left. uPointCount must not exceed the
// array size of 4.
const char* kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uFogStart;
#ifdef LIT
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
#if SHADOW_KERNEL > 0
// The map is read with nearest compares and filtered here: a software rasteriser's built-in linear
// compare costs several times four nearest ones. SHADOW_KERNEL texels a side, written out tap by
// tap (ShadowGrid), weighted so that the edge ramps smoothly over SHADOW_KERNEL - 1 texels
// wherever the point falls between texels.
@SHADOW_GRID@
float Shadow() {
  vec3 p = vShadow.xyz / vShadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if SHADOW_KERNEL == 1
  float lit = texture(uShadowMap, p);
#else
  float lit = ShadowGrid(p);
#endif
  // Fade out towards the rim of the shadowed area rather than ending at a hard line.
  vec2 edge = min(p.xy, 1.0 - p.xy);
  float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
  return mix(1.0, lit, fade);
}
#endif
#endif
#ifdef REFLECT
uniform sampler2D uReflTex;
uniform vec4 uViewport;
uniform float uReflectivity;
#endif
void main() {
#ifdef TEXTURED
  vec4 tex = texture(uMainTex, vUv);
#else
  vec4 tex = vec4(1.0);
#endif
#ifdef TEXT
  vec4 base = uColor * vColor * vec4(1.0, 1.0, 1.0, tex.a);
#else
  vec4 base = uColor * vColor * tex;
#endif
  vec3 color = base.rgb;
#ifdef LIT
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float ndl = max(dot(n, -uSunDir), 0.0);
#if SHADOW_KERNEL > 0
  float shadow = mix(1.0, Shadow(), uShadowStrength);
#else
  float shadow = 1.0;
#endif
  vec3 light = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5) + uSunColor * (ndl * shadow);
#ifdef POINT_LIGHTS
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPos[i].xyz - vWorld;
    float dist = length(d);
    float att = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
    light += uPointColor[i] * (max(dot(n, d / max(dist, 1e-4)), 0.0) * att * att);
  }
#endif
  color *= light;
#endif
#ifdef REFLECT
  vec2 screen = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw;
  vec3 reflection = texture(uReflTex, screen).rgb;
  float facing = max(dot(normalize(vNormal), normalize(uCamPos - vWorld)), 0.0);
  float amount = clamp(uReflectivity * (0.4 + 0.6 * pow(1.0 - facing, 3.0)), 0.0, 1.0);
  color = mix(color, reflection, amount);
#endif
  float dist = max(length(vWorld - uCamPos) - uFogStart, 0.0) * uFogDensity;
  color = mix(color, uFogColor, 1.0 - exp(-dist * dist));
  fragColor = vec4(color, base.a);
}
)";

// One N x N grid of nearest shadow compares with tent weights, written out in full.
std::string ShadowGridSource(int n) {
  // The first and last taps of a row share one texel of weight and the inner ones count fully: for
  // n = 3 the weights are 1 - f, 1 and f, which sum to 2 = n - 1. This needs n >= 2.
  auto weight = [n](int i, char axis) -> std::string {
    if (i == 0) return fmt::format("(1.0 - f.{})", axis);
    if (i == n - 1) return fmt::format("f.{}", axis);
    return "1.0";
  };
  // t places a box n - 1 texels wide around the point, and o is the centre of the first texel it
  // touches. With n = 3 and a point at texel 10.25, t is 9.25 and f is 0.25; the taps at 9.5, 10.5
  // and 11.5 weigh 0.75, 1 and 0.25, covering 9.25 to 11.25.
  std::string s = fmt::format(
      "float ShadowGrid(vec3 p) {{\n"
      "  vec2 t = p.xy / uShadowTexel - {1:.1f};\n"
      "  vec2 f = fract(t);\n"
      "  vec2 o = (floor(t) + 0.5) * uShadowTexel;\n"
      "  float lit = 0.0;\n",
      n, 0.5 * (n - 1));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      s += fmt::format("  lit += {} * {} * texture(uShadowMap, vec3(o + vec2({}.0, {}.0) * uShadowTexel, p.z));\n",
                       weight(x, 'x'), weight(y, 'y'), x, y);
  // The weights sum to n - 1 along both axes, so n = 5 divides by 16. The fixed decimal makes the
  // number a GLSL float literal.
  s += fmt::format("  return lit / {:.1f};\n}}\n", static_cast<double>((n - 1) * (n - 1)));
  return s;
}

}  // namespace

std::string SurfaceVertexSource(const ShaderVariant& v) {
  return Defines(v) + kSurfaceVertex;
}
std::string SurfaceFragmentSource(const ShaderVariant& v) {
  std::string source = Defines(v) + kSurfaceFragment;
  constexpr std::string_view kGrid = "@SHADOW_GRID@";
  const auto at = source.find(kGrid);
  // Sizes 0 and 1 leave the marker's place empty: 0 compiles Shadow() out, 1 uses a single
  // compare, and a grid of one would divide by zero.
  if (at != std::string::npos)
    source.replace(at, kGrid.size(), v.lit && v.shadowKernel >= 2 ? ShadowGridSource(v.shadowKernel) : "");
  return source;
}

// Vertices 0, 1 and 2 land on (-1,-1), (3,-1) and (-1,3), one triangle that covers the screen
// without attributes. With z equal to w the sky lies on the far plane, so a depth test against a
// cleared depth of 1 must accept equal values.
const char* SkyVertexSource() {
  return R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

// The view ray is the far point minus the near point of the pixel. Both halves meet in uHorizon at
// h = 0, and the ground colour is reached in full at about h = -0.38. uSunDisc scales the narrow
// disc and the wide glow together; uSunDir points away from the sun.
const char* SkyFragmentSource() {
  return R"(#version 330 core
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunDisc;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec4 near = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
  float h = dir.y;
  vec3 color = h >= 0.0 ? mix(uHorizon, uZenith, pow(clamp(h, 0.0, 1.0), 0.55))
                        : mix(uHorizon, uGround, clamp(pow(-h, 0.35) * 1.4, 0.0, 1.0));
  float sun = max(dot(dir, -uSunDir), 0.0);
  color += uSunColor * (pow(sun, 400.0) * 1.2 + pow(sun, 12.0) * 0.18) * uSunDisc;
  fragColor = vec4(color, 1.0);
}
)";
}

// Multiplies in the same order as the surface shader, model first, because another grouping could
// round differently. Billboard offsets are not applied here.
const char* DepthVertexSource() {
  return R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
invariant gl_Position;  // the depth pre-pass must match the lit pass bit for bit
void main() { gl_Position = uViewProj * (aModel * vec4(aPosition, 1.0)); }
)";
}

// Has no colour output; depth is still written by the fixed part of the pipeline.
const char* DepthFragmentSource() {
  return R"(#version 330 core
void main() {}
)";
}

// Vertices 0 to 3 give (0,0), (1,0), (0,1) and (1,1), the order a triangle strip needs.
const char* WindowQuadVertexSource() {
  return R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID & 1, gl_VertexID >> 1);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// A pixel is left alone when its local contrast is below 0.0312 or an eighth of the brightest
// luma, whichever is larger: 0.1 at luma 0.8. For a level edge with A and B at 1 and C and D at 0,
// dir is (-2, 0), scaled by 16 and clamped to -8 texels, so the blur runs along the edge. The wide
// blur, reaching 4 texels each way, gives way to the near one when its luma leaves the
// neighbourhood's range.
const char* FxaaFragmentSource() {
  // Edges are found from the luma of the four diagonal neighbours, then blurred along the edge
  // direction only, so flat areas and text-sharp detail stay untouched.
  return R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uSource;
uniform vec2 uTexel;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec3 rgbM = texture(uSource, vUv).rgb;
  // The neighbours are whole texels, so they are fetched without filtering: on a software
  // rasteriser a filtered read costs several plain ones.
  ivec2 last = textureSize(uSource, 0) - 1;
  ivec2 at = ivec2(vUv * vec2(last + 1));
  float lumaA = Luma(texelFetch(uSource, clamp(at + ivec2(-1, 1), ivec2(0), last), 0).rgb);
  float lumaB = Luma(texelFetch(uSource, clamp(at + ivec2(1, 1), ivec2(0), last), 0).rgb);
  float lumaC = Luma(texelFetch(uSource, clamp(at + ivec2(-1, -1), ivec2(0), last), 0).rgb);
  float lumaD = Luma(texelFetch(uSource, clamp(at + ivec2(1, -1), ivec2(0), last), 0).rgb);
  float lumaM = Luma(rgbM);
  float lumaMin = min(lumaM, min(min(lumaA, lumaB), min(lumaC, lumaD)));
  float lumaMax = max(lumaM, max(max(lumaA, lumaB), max(lumaC, lumaD)));
  if (lumaMax - lumaMin < max(0.0312, lumaMax * 0.125)) {
    fragColor = vec4(rgbM, 1.0);
    return;
  }
  vec2 dir = vec2(-((lumaA + lumaB) - (lumaC + lumaD)), (lumaA + lumaC) - (lumaB + lumaD));
  float reduce = max((lumaA + lumaB + lumaC + lumaD) * (0.25 / 8.0), 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 near = 0.5 * (texture(uSource, vUv + dir * (1.0 / 3.0 - 0.5)).rgb +
                     texture(uSource, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 wide = near * 0.5 + 0.25 * (texture(uSource, vUv - dir * 0.5).rgb + texture(uSource, vUv + dir * 0.5).rgb);
  float lumaWide = Luma(wide);
  fragColor = vec4(lumaWide < lumaMin || lumaWide > lumaMax ? near : wide, 1.0);
}
)";
}

// The smoothing comes from the filter set on the source texture, not from this code.
const char* UpscaleFragmentSource() {
  return R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uSource;
void main() { fragColor = texture(uSource, vUv); }
)";
}

}  // namespace engine::gl
