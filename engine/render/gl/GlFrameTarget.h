#pragma once
// An off-screen frame target: a framebuffer with a colour attachment (a texture to sample, or a
// multisampled renderbuffer) and a depth renderbuffer.
#include <epoxy/gl.h>

namespace engine::gl {

struct GlFrameTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0, samples = 0;
  bool colorIsTexture = false;
  bool bgra = false;  // the colour texture keeps its texels in blue-green-red-alpha order

  // (Re)creates the target when its size, sample count or texel order differs; leaves it bound.
  void Ensure(int width, int height, int samples, bool colorTexture, bool bgraTexture = false);
  void Free();
};

}  // namespace engine::gl
