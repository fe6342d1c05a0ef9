#include "engine/render/gl/GlBackend.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

constexpr int kSweepInterval = 120;          // frames between frees of GPU copies of dead assets
constexpr int kDrawsPerFlush = 16;           // on a software rasteriser, see DrawInstanced
constexpr int kSoftwareFxaaFromSamples = 4;  // see BeginFrame

void Vec3(GLint location, const Vector3& v) {
  glUniform3f(location, v.x, v.y, v.z);
}
void Rgb(GLint location, const Color& c, float scale = 1.0f) {
  glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}

}  // namespace

GlBackend::GlBackend() {
  instanceData_.reserve(16 * 4096);
}

GlBackend::~GlBackend() {
  // A window closed before the world took the context and every object in it along.
  if (!SDL_GL_GetCurrentContext()) {
    meshes_.Abandon();
    textures_.Abandon();
    sky_.Abandon();
    depth_.Abandon();
    fxaa_.Abandon();
    upscale_.Abandon();
    surfaces_.Abandon();
    return;
  }
  scene_.Free();
  resolved_.Free();
  lastFrame_.Free();
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool GlBackend::Initialise() {
  if (!sky_.Build("Sky", gl::SkyVertexSource(), gl::SkyFragmentSource())) return false;
  if (!depth_.Build("ShadowDepth", gl::DepthVertexSource(), gl::DepthFragmentSource())) return false;
  if (!surfaces_.SurfaceFor(surfaces_.SetOf("Standard"), true, false, 0)) return false;
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  softwareRasteriser_ = renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe") ||
                                     std::strstr(renderer, "SwiftShader"));
  if (softwareRasteriser_ &&
      (!fxaa_.Build("FXAA", gl::WindowQuadVertexSource(), gl::FxaaFragmentSource()) ||
       !upscale_.Build("Upscale", gl::WindowQuadVertexSource(), gl::UpscaleFragmentSource())))
    softwareRasteriser_ = false;
  // Blending two mip levels doubles a software rasteriser's texture reads, for a change few see.
  textures_.set_blendMips(!softwareRasteriser_);
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceVbo_);
  return true;
}

// ---- frame

void GlBackend::BeginFrame(int width, int height, const QualitySettings& quality) {
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
  quality_ = quality;
  drawCalls_ = 0;
  triangles_ = 0;
  // llvmpipe emulates anisotropic filtering with a per-pixel loop that stalled its rasteriser for
  // minutes on the long road of the city; software rasterisers filter trilinearly instead.
  textures_.SetAnisotropy(softwareRasteriser_ ? 1.0f : quality.anisotropy);
  if (++frame_ % kSweepInterval == 0) {
    meshes_.Sweep();
    textures_.Sweep();
  }
  const float wanted = softwareRasteriser_ && quality.softwareRenderScale > 0.0f ? quality.softwareRenderScale
                                                                                 : quality.renderScale;
  const float scale = std::clamp(wanted, 0.25f, 2.0f);
  const int w = std::max(1, static_cast<int>(std::lround(screenWidth_ * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(screenHeight_ * scale)));
  // A software rasteriser shades every sample of a multisampled target, which made the frame four
  // times slower than one FXAA pass over the finished image. Even that pass costs it a fifth of a
  // city frame, so it stands in only for 4x multisampling and more; lighter levels go without.
  const bool antiAliased = quality.msaaSamples > 1;
  fxaaThisFrame_ = softwareRasteriser_ && quality.msaaSamples >= kSoftwareFxaaFromSamples;
  const int samples = antiAliased && !softwareRasteriser_ ? quality.msaaSamples : 0;
  // Cameras draw into a target of our own even when it is only copied to the window (see
  // DrawInstanced). A software rasteriser keeps it in the window's own texel order, BGRA, so that
  // the upscale can take its fast path (see FinishFrame).
  scene_.Ensure(w, h, samples, samples == 0, softwareRasteriser_);
  if (samples > 0)
    resolved_.Ensure(w, h, 0, true);
  else
    resolved_.Free();
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, w, h);
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::UploadInstances(std::span<const DrawItem> a, std::span<const DrawItem> b) {
  instanceData_.clear();
  for (auto list : {a, b})
    for (const DrawItem& item : list)
      instanceData_.insert(instanceData_.end(), item.model.m, item.model.m + 16);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const std::size_t bytes = instanceData_.size() * sizeof(float);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan the old store so the driver need not wait for draws still reading it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData_.data());
}

void GlBackend::BindInstances(std::size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const std::size_t base = first * 16 * sizeof(float);
  for (GLuint k = 0; k < 4; ++k)
    glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                          reinterpret_cast<void*>(base + k * 4 * sizeof(float)));
}

void GlBackend::DrawInstanced(const gl::GlMesh::Range& range, std::size_t firstInstance,
                              std::size_t instances) {
  BindInstances(firstInstance);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<std::size_t>(range.first) * 4),
                          static_cast<GLsizei>(instances));
  ++drawCalls_;
  triangles_ += static_cast<std::int64_t>(range.count / 3) * static_cast<std::int64_t>(instances);
  // A software rasteriser shades nothing until its draws are flushed, and its main thread then
  // waits for the shading: handing over every few draws lets the rasteriser threads shade the
  // first draws while this thread prepares the next ones. (Every draw here goes into a target of
  // our own; flushing part-way into the window's buffer would cost far more than it saves.)
  if (softwareRasteriser_ && drawCalls_ % kDrawsPerFlush == 0) glFlush();
}

void GlBackend::RenderShadowMap(const Matrix4x4& lightViewProjection, std::span<const DrawItem> casters) {
  const int size = std::clamp(quality_.ShadowResolution(softwareRasteriser_), 256, 8192);
  if (size != shadowSize_) {
    if (!shadowTexture_) glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    // Nearest compares: the surface shader filters them itself (see its Shadow()).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    shadowSize_ = size;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, size, size);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(depth_.id());
  glUniformMatrix4fv(depth_.Uniform("uViewProj"), 1, GL_FALSE, lightViewProjection.data());
  UploadInstances(casters, {});
  for (std::size_t i = 0; i < casters.size();) {
    std::size_t j = i + 1;
    while (j < casters.size() && casters[j].mesh == casters[i].mesh &&
           casters[j].subMesh == casters[i].subMesh)
      ++j;
    gl::GlMesh& gpu = meshes_.Get(*casters[i].mesh);
    if (casters[i].subMesh < gpu.subMeshes.size() && gpu.subMeshes[casters[i].subMesh].count > 0) {
      glBindVertexArray(gpu.vao);
      DrawInstanced(gpu.subMeshes[casters[i].subMesh], i, j - i);
    }
    i = j;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
}

void GlBackend::RenderView(const ViewData& view, const LightData& lights, const Environment& environment,
                           std::span<const DrawItem> opaque, std::span<const DrawItem> transparent) {
  view_ = &view;
  lights_ = &lights;
  environment_ = &environment;
  ++viewSerial_;
  viewProjection_ = view.projection * view.view;

  int width = scene_.width, height = scene_.height;
  currentTargetTexture_ = 0;
  if (view.target) {
    gl::GlTexture& target = textures_.Target(*view.target);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    width = target.width;
    height = target.height;
    currentTargetTexture_ = target.texture;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  }
  const int x = static_cast<int>(std::lround(view.viewport.x * width));
  const int y = static_cast<int>(std::lround(view.viewport.y * height));
  const int w = std::max(1, static_cast<int>(std::lround(view.viewport.width * width)));
  const int h = std::max(1, static_cast<int>(std::lround(view.viewport.height * height)));
  viewportPixels_[0] = static_cast<float>(x);
  viewportPixels_[1] = static_cast<float>(y);
  viewportPixels_[2] = static_cast<float>(w);
  viewportPixels_[3] = static_cast<float>(h);
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  switch (view.clearFlags) {
    case CameraClearFlags::Skybox:
      glClearColor(environment.fogColor.r, environment.fogColor.g, environment.fogColor.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::SolidColor:
      glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Clockwise front faces; a mirrored view turns them around.
  glFrontFace(view.invertCulling ? GL_CCW : GL_CW);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);

  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_ ? shadowTexture_ : 0);
  UploadInstances(opaque, transparent);
  if (softwareRasteriser_ && quality_.depthPrepass) DrawDepthPrepass(opaque);
  DrawList(opaque, 0);
  if (view.clearFlags == CameraClearFlags::Skybox) DrawSky();
  DrawList(transparent, opaque.size());

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  view_ = nullptr;
}

void GlBackend::SetViewUniforms(Surface& s) {
  s.viewSerial = viewSerial_;
  const Environment& env = *environment_;
  glUniformMatrix4fv(s.viewProj, 1, GL_FALSE, viewProjection_.data());
  glUniformMatrix4fv(s.view, 1, GL_FALSE, view_->view.data());
  glUniformMatrix4fv(s.shadowMatrix, 1, GL_FALSE, view_->shadowMatrix.data());
  Vec3(s.camPos, view_->position);
  Rgb(s.fogColor, env.fogColor);
  // Fog stands for distance from the eye; an orthographic view (the minimap) has no eye to be far
  // from, so it would only wash out the edges of the map.
  glUniform1f(s.fogDensity, env.fog && !view_->orthographic ? env.fogDensity : 0.0f);
  glUniform1f(s.fogStart, env.fogStart);
  glUniform4f(s.viewport, viewportPixels_[0], viewportPixels_[1], viewportPixels_[2], viewportPixels_[3]);
  if (!s.variant.lit) return;
  const LightData& l = *lights_;
  Vec3(s.sunDir, Vector3::Normalize(l.sunDirection));
  Rgb(s.sunColor, l.hasSun ? l.sunColor : Color::black(), l.hasSun ? l.sunIntensity : 0.0f);
  Rgb(s.ambSky, env.ambientSky, env.ambientIntensity);
  Rgb(s.ambGround, env.ambientGround, env.ambientIntensity);
  glUniform1f(s.shadowStrength, l.shadowStrength);
  glUniform1f(s.shadowTexel, shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f);
  // Texel-sized push along the normal: bigger maps need less.
  const float worldTexel = quality_.shadowDistance * 2.0f / static_cast<float>(std::max(shadowSize_, 1));
  glUniform1f(s.normalBias, worldTexel * 1.5f);
  glUniform1i(s.pointCount, l.pointCount);
  float positions[4 * kMaxPointLights] = {}, colors[3 * kMaxPointLights] = {};
  for (int i = 0; i < l.pointCount; ++i) {
    std::memcpy(positions + 4 * i, &l.pointPositionRange[i], sizeof(float) * 4);
    colors[3 * i] = l.pointColor[i].r;
    colors[3 * i + 1] = l.pointColor[i].g;
    colors[3 * i + 2] = l.pointColor[i].b;
  }
  glUniform4fv(s.pointPos, kMaxPointLights, positions);
  glUniform3fv(s.pointColor, kMaxPointLights, colors);
}

GLuint GlBackend::MainTextureOf(const gl::ShaderVariant& variant, const Material& m) {
  const GLuint main = m.mainTexture                           ? textures_.Texture(*m.mainTexture)
                      : variant.billboard && particleTexture_ ? textures_.Texture(*particleTexture_)
                                                              : 0;
  return main == currentTargetTexture_ ? 0 : main;  // never sample what we draw into
}

void GlBackend::BindMaterialTextures(Surface& s, const Material& m, GLuint mainTexture) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, mainTexture ? mainTexture : textures_.white());
  glUniform4f(s.mainST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
              m.mainTextureOffset.y);
  if (s.variant.reflective) {
    const auto reflection = m.GetTexture("_ReflectionTex");
    GLuint id = reflection ? textures_.Texture(*reflection) : 0;
    if (id == currentTargetTexture_) id = 0;
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, id ? id : textures_.white());
    glUniform1f(s.reflectivity, id ? m.GetFloat("_Reflectivity", 0.5f) : 0.0f);
    glActiveTexture(GL_TEXTURE0);
  }
}

void GlBackend::DrawList(std::span<const DrawItem> items, std::size_t instanceBase) {
  Surface* bound = nullptr;
  const Material* material = nullptr;
  GLuint vao = 0;
  for (std::size_t i = 0; i < items.size();) {
    const DrawItem& first = items[i];
    std::size_t j = i + 1;
    while (j < items.size() && items[j].mesh == first.mesh && items[j].subMesh == first.subMesh &&
           items[j].material == first.material && items[j].receiveShadows == first.receiveShadows)
      ++j;
    const std::size_t start = i;
    i = j;
    auto& set = surfaces_.SetOf(first.material->shader);
    const GLuint mainTexture = MainTextureOf(set.variant, *first.material);
    const bool shadowed = view_->useShadows && lights_->sunShadows && first.receiveShadows;
    Surface* s = surfaces_.SurfaceFor(set, mainTexture != 0, lights_->pointCount > 0,
                                      shadowed ? std::max(quality_.shadowKernel, 1) : 0);
    if (!s) continue;
    if (s != bound) {
      glUseProgram(s->program.id());
      const auto& v = s->variant;
      if (v.blend) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      } else {
        glDisable(GL_BLEND);
      }
      glDepthMask(v.depthWrite ? GL_TRUE : GL_FALSE);
      if (v.cull)
        glEnable(GL_CULL_FACE);
      else
        glDisable(GL_CULL_FACE);
      if (v.polygonOffset) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -2.0f);
      } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
      }
      bound = s;
      material = nullptr;
    }
    if (s->viewSerial != viewSerial_) SetViewUniforms(*s);
    if (first.material != material) {
      material = first.material;
      const Color& c = material->color;
      glUniform4f(s->color, c.r, c.g, c.b, c.a);
      BindMaterialTextures(*s, *material, mainTexture);
    }
    gl::GlMesh& gpu = meshes_.Get(*first.mesh);
    if (first.subMesh >= gpu.subMeshes.size() || gpu.subMeshes[first.subMesh].count == 0) continue;
    if (gpu.vao != vao) {
      vao = gpu.vao;
      glBindVertexArray(vao);
    }
    DrawInstanced(gpu.subMeshes[first.subMesh], instanceBase + start, j - start);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlBackend::DrawDepthPrepass(std::span<const DrawItem> opaque) {
  // A software rasteriser pays for every shaded fragment, and opaque draws come sorted by state,
  // not by distance. Laying down depth first (cheap: no colour, no shader work per fragment) lets
  // the lit pass shade each pixel once.
  glUseProgram(depth_.id());
  glUniformMatrix4fv(depth_.Uniform("uViewProj"), 1, GL_FALSE, viewProjection_.data());
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthFunc(GL_LESS);
  for (std::size_t i = 0; i < opaque.size();) {
    const DrawItem& first = opaque[i];
    std::size_t j = i + 1;
    while (j < opaque.size() && opaque[j].mesh == first.mesh && opaque[j].subMesh == first.subMesh &&
           opaque[j].material == first.material)
      ++j;
    const gl::ShaderVariant& v = surfaces_.SetOf(first.material->shader).variant;
    const bool plain = v.depthWrite && v.cull && !v.blend && !v.billboard && !v.polygonOffset;
    gl::GlMesh& gpu = meshes_.Get(*first.mesh);
    if (plain && first.subMesh < gpu.subMeshes.size() && gpu.subMeshes[first.subMesh].count > 0) {
      glBindVertexArray(gpu.vao);
      DrawInstanced(gpu.subMeshes[first.subMesh], i, j - i);
    }
    i = j;
  }
  glBindVertexArray(0);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthFunc(GL_LEQUAL);
}

void GlBackend::DrawSky() {
  const Environment& env = *environment_;
  glUseProgram(sky_.id());
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUniformMatrix4fv(sky_.Uniform("uInvViewProj"), 1, GL_FALSE, viewProjection_.inverse().data());
  Rgb(sky_.Uniform("uZenith"), env.skyZenith);
  Rgb(sky_.Uniform("uHorizon"), env.skyHorizon);
  Rgb(sky_.Uniform("uGround"), env.groundColor);
  Vec3(sky_.Uniform("uSunDir"), Vector3::Normalize(lights_->sunDirection));
  Rgb(sky_.Uniform("uSunColor"), lights_->hasSun ? lights_->sunColor : Color::black());
  glUniform1f(sky_.Uniform("uSunDisc"), env.sunDisc && lights_->hasSun ? 1.0f : 0.0f);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

void GlBackend::FinishFrame() {
  const Target* source = &scene_;
  if (scene_.samples > 1 && resolved_.fbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo);
    glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, resolved_.width, resolved_.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = &resolved_;
  }
  if (fxaaThisFrame_ && source->colorIsTexture) {
    glUseProgram(fxaa_.id());
    glUniform2f(fxaa_.Uniform("uTexel"), 1.0f / static_cast<float>(source->width),
                1.0f / static_cast<float>(source->height));
    DrawOverWindow(fxaa_, *source);
    return;
  }
  if (softwareRasteriser_ && source->colorIsTexture) {
    // A software rasteriser copies a plain textured rectangle from a BGRA texture into a window
    // without depth by a fast path of its own, filtered as the blit is, at half the blit's cost
    // (which went through its general shading path). It has to be one rectangle, as the window
    // quad is, not one triangle over the screen.
    DrawOverWindow(upscale_, *source);
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source->fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const bool sameSize = source->width == screenWidth_ && source->height == screenHeight_;
  glBlitFramebuffer(0, 0, source->width, source->height, 0, 0, screenWidth_, screenHeight_,
                    GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth_, screenHeight_);
}

void GlBackend::DrawOverWindow(gl::GlProgram& program, const Target& source) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth_, screenHeight_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_FALSE);
  glUseProgram(program.id());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source.color);
  glUniform1i(program.Uniform("uSource"), 0);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++drawCalls_;
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

void GlBackend::BeforePresent() {
  if (screenWidth_ <= 0) return;
  lastFrame_.Ensure(screenWidth_, screenHeight_, 0, true);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, lastFrame_.fbo);
  glBlitFramebuffer(0, 0, screenWidth_, screenHeight_, 0, 0, screenWidth_, screenHeight_, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  lastFrameValid_ = true;
}

bool GlBackend::ReadLastFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!lastFrameValid_) return false;
  width = lastFrame_.width;
  height = lastFrame_.height;
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, lastFrame_.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

bool GlBackend::Screenshot(const std::string& path) {
  std::vector<std::uint8_t> pixels;
  int w = 0, h = 0;
  if (!ReadLastFrame(pixels, w, h)) {
    Log::Error("screenshot '{}': no frame has been shown yet", path);
    return false;
  }
  // GL rows run bottom-up; PNG rows top-down.
  stbi_flip_vertically_on_write(1);
  const int ok = stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4);
  stbi_flip_vertically_on_write(0);
  if (!ok) {
    Log::Error("screenshot '{}' could not be written", path);
    return false;
  }
  Log::Info("screenshot saved to '{}' ({}x{})", path, w, h);
  return true;
}

}  // namespace engine
