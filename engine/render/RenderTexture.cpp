/*
 * Sizes a texture used as a render target, raising any side below 1 to 1 before it is applied.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits) : depthBits_(depthBits) {
  SetSize(width, height);
  mipmaps = false;
  wrap = TextureWrap::Clamp;
}

void RenderTexture::SetSize(int width, int height) {
  Texture::SetSize(std::max(width, 1), std::max(height, 1));
  Apply();
}

}  // namespace engine
