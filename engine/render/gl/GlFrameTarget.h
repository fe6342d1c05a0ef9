#pragma once
// An off-screen frame target: a framebuffer with a colour attachment (a texture to sample, or a
// multisampled renderbuffer) and a depth renderbuffer.
#include <epoxy/gl.h>

namespace engine::gl {

struct GlFrameTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0, samples = 0;
  bool colorIsTexture = false;

  // (Re)creates the target when its size or sample count differs; leaves it bound.
  void Ensure(int width, int height, int samples, bool colorTexture);
  void Free();
};

}  // namespace engine::gl
