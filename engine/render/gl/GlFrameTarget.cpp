/*
 * Builds and releases the colour and depth storage behind one framebuffer. Ensure compares the
 * request with the recorded size, sample count and texel order, and on a difference frees the old
 * objects before creating new ones. Free resets the struct to its defaults, so a zero fbo stands
 * for "nothing allocated" and forces the next Ensure to build.
 */
#include "engine/render/gl/GlFrameTarget.h"

#include "engine/core/Log.h"

namespace engine::gl {

void GlFrameTarget::Free() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  // Textures and renderbuffers have separate name spaces, so the flag must still describe the old
  // colour object when this runs; Ensure therefore calls Free before overwriting the fields.
  if (colorIsTexture && color) glDeleteTextures(1, &color);
  if (!colorIsTexture && color) glDeleteRenderbuffers(1, &color);
  if (depth) glDeleteRenderbuffers(1, &depth);
  *this = {};
}

void GlFrameTarget::Ensure(int w, int h, int s, bool colorTexture, bool bgraTexture) {
  // Texel order means nothing for a renderbuffer, so requests differing only in that flag match
  // the same target instead of rebuilding it.
  bgraTexture = bgraTexture && colorTexture;
  if (fbo && width == w && height == h && samples == s && bgra == bgraTexture) return;
  Free();
  width = w;
  height = h;
  samples = s;
  colorIsTexture = colorTexture;
  bgra = bgraTexture;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  if (colorTexture) {
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    // An unsized format with BGRA texels lets the driver store them in that order (a sized
    // GL_RGBA8 keeps RGBA order whatever the upload format).
    if (bgra)
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    else
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minification filter expects mipmaps; with only level 0 allocated the texture
    // would be incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Filters reading past the edge (the FXAA pass's neighbours) see the edge, not the far side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  } else {
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  }
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  if (s > 1)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("frame target {}x{} with {} samples is not drawable", w, h, s);
}

}  // namespace engine::gl
