#pragma once
// GPU copies of textures, and the framebuffers of render textures. Same lifetime rules as the
// mesh cache: weak owners, re-upload on a version change, a sweep frees what is gone.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/assets/Texture.h"

namespace engine::gl {

struct GlTexture {
  std::weak_ptr<const Texture> owner;
  bool owned = false;
  std::uint64_t version = 0;
  GLuint texture = 0;
  GLuint fbo = 0;    // render textures only
  GLuint depth = 0;  // render textures only
  int width = 0, height = 0;
};

class GlTextureCache {
 public:
  ~GlTextureCache();
  // The texture object to sample (render textures included).
  GLuint Texture(const engine::Texture& texture);
  // The framebuffer of a render texture, sized to it.
  GlTexture& Target(const engine::Texture& renderTexture);
  GLuint white();
  // Anisotropic filtering of mipmapped textures, from now on and for those already uploaded.
  void SetAnisotropy(float amount);
  // Trilinear filtering (on) or the nearest mip level only; for textures uploaded from now on.
  void set_blendMips(bool on) { blendMips_ = on; }
  void Sweep();
  // Forgets every GPU object without GL calls (the context that owned them is gone).
  void Abandon();

 private:
  GlTexture& Entry(const engine::Texture& texture);
  static void Free(GlTexture& gpu);
  void Upload(const engine::Texture& texture, GlTexture& gpu);
  void BuildTarget(const engine::Texture& texture, GlTexture& gpu);

  std::unordered_map<const engine::Texture*, GlTexture> textures_;
  GLuint white_ = 0;
  float anisotropy_ = 1.0f;
  bool blendMips_ = true;
  float maxAnisotropy_ = -1.0f;  // the driver's limit; 0 without the extension
};

}  // namespace engine::gl
