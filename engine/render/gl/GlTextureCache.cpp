/*
 * Keeps a GL object for engine textures and hands out names to sample or framebuffers to draw
 * into. Entries are keyed by the texture's address and checked against a weak owner, since an
 * address can be reused. Plain textures are uploaded when their version changes; render textures
 * are rebuilt when their size changes. Apart from Abandon, the work that creates, changes or frees
 * GL objects needs the owning context to be current.
 */
#include "engine/render/gl/GlTextureCache.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"

namespace engine::gl {

// After Abandon the map is empty and white_ is 0, so nothing is deleted here.
GlTextureCache::~GlTextureCache() {
  for (auto& [key, gpu] : textures_) Free(gpu);
  if (white_) glDeleteTextures(1, &white_);
}

// Also resets owner, version and size, so a caller that goes on using the entry must fill these in
// again.
void GlTextureCache::Free(GlTexture& gpu) {
  if (gpu.texture) glDeleteTextures(1, &gpu.texture);
  if (gpu.fbo) glDeleteFramebuffers(1, &gpu.fbo);
  if (gpu.depth) glDeleteRenderbuffers(1, &gpu.depth);
  gpu = {};
}

// Stands in for textures without an image, so that multiplying by the sample changes nothing. The
// nearest filter is needed because GL's default expects mipmaps, and the texture would be
// incomplete without them.
GLuint GlTextureCache::white() {
  if (!white_) {
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return white_;
}

GlTexture& GlTextureCache::Entry(const engine::Texture& texture) {
  GlTexture& gpu = textures_[&texture];
  std::weak_ptr<const engine::Texture> current = texture.weak_from_this();
  // Neither owner ordering before the other means both share one control block. Otherwise a new
  // texture sits at an old one's address, and the old GL objects must go before they are mistaken
  // for its own.
  if (gpu.owned &&
      (gpu.owner.expired() || gpu.owner.owner_before(current) || current.owner_before(gpu.owner)))
    Free(gpu);
  if (!gpu.texture) {
    gpu.owner = current;
    // A texture not held by a shared_ptr has no owner to watch, so Sweep leaves its entry alone.
    gpu.owned = !current.expired();
  }
  return gpu;
}

void GlTextureCache::SetAnisotropy(float amount) {
  // The negative start value means the driver has not been asked yet.
  if (maxAnisotropy_ < 0.0f) {
    maxAnisotropy_ = 0.0f;
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
  }
  // With a limit of 16, a request for 64 gives 16 and 0 gives 1. The inner max keeps the upper
  // bound from falling below the lower one when the extension is absent.
  const float clamped = std::clamp(amount, 1.0f, std::max(maxAnisotropy_, 1.0f));
  if (clamped == anisotropy_ || maxAnisotropy_ <= 0.0f) return;
  anisotropy_ = clamped;
  for (auto& [texture, gpu] : textures_) {
    if (!gpu.texture || gpu.fbo) continue;
    // The lock keeps the texture alive while its settings are read.
    auto owner = gpu.owner.lock();
    if (!owner || !owner->mipmaps || owner->filter == TextureFilter::Point) continue;
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy_);
  }
}

GLuint GlTextureCache::Texture(const engine::Texture& texture) {
  if (texture.isRenderTexture()) return Target(texture).texture;
  GlTexture& gpu = Entry(texture);
  if (!gpu.texture || gpu.version != texture.version()) Upload(texture, gpu);
  return gpu.texture ? gpu.texture : white();
}

void GlTextureCache::Upload(const engine::Texture& texture, GlTexture& gpu) {
  // Set before the early return, so a texture that has lost its pixels keeps its last image until
  // the version moves again. One that has no GL name yet is tried again at each request.
  gpu.version = texture.version();
  if (texture.width() <= 0 || texture.height() <= 0 || texture.pixels().empty()) return;
  if (!gpu.texture) glGenTextures(1, &gpu.texture);
  glBindTexture(GL_TEXTURE_2D, gpu.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture.pixels().data());
  const bool point = texture.filter == TextureFilter::Point;
  // Builds the smaller levels from level 0, so it must follow the upload.
  if (texture.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  point ? GL_NEAREST : (texture.mipmaps ? (blendMips_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST) : GL_LINEAR));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  // The limit is still negative if SetAnisotropy has not run, and then the parameter is left
  // alone.
  if (texture.mipmaps && !point && maxAnisotropy_ > 0.0f)
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy_);
  const GLint wrap = texture.wrap == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  gpu.width = texture.width();
  gpu.height = texture.height();
}

// The version is not compared here, since the image is drawn on the GPU. A size change discards
// what was drawn.
GlTexture& GlTextureCache::Target(const engine::Texture& texture) {
  GlTexture& gpu = Entry(texture);
  if (!gpu.fbo || gpu.width != texture.width() || gpu.height != texture.height()) BuildTarget(texture, gpu);
  return gpu;
}

void GlTextureCache::BuildTarget(const engine::Texture& texture, GlTexture& gpu) {
  // Free clears the whole entry, so the owner is saved first; without it Sweep could not tell when
  // the texture is gone.
  const auto owner = gpu.owner;
  const bool owned = gpu.owned;
  Free(gpu);
  gpu.owner = owner;
  gpu.owned = owned;
  gpu.width = texture.width();
  gpu.height = texture.height();
  glGenTextures(1, &gpu.texture);
  glBindTexture(GL_TEXTURE_2D, gpu.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gpu.width, gpu.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &gpu.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, gpu.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.texture, 0);
  const auto* rt = dynamic_cast<const RenderTexture*>(&texture);
  // A RenderTexture with 0 depth bits gets no depth buffer; any other count gets 24 bits.
  if (!rt || rt->depthBits() > 0) {
    glGenRenderbuffers(1, &gpu.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, gpu.width, gpu.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth);
  }
  // The failure is logged but the framebuffer is kept, so the same size is not rebuilt and logged
  // at each call.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("render texture '{}' ({}x{}) is not drawable", texture.name, gpu.width, gpu.height);
  // Leaves the default framebuffer bound, so callers must bind the target themselves after Target
  // returns.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  gpu.version = texture.version();
}

void GlTextureCache::Abandon() {
  textures_.clear();
  white_ = 0;
}

// erase returns the next entry, which keeps the loop valid while it removes.
void GlTextureCache::Sweep() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owned && it->second.owner.expired()) {
      Free(it->second);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::gl
