/*
 * Uploads sprite pixels to GL on first use and again when the texture's version changes, keyed by
 * the texture's address. A weak reference beside each GL name shows whether that sprite still
 * lives. Sweep, like Get, needs a current context; Clear checks for one itself.
 */
#include "engine/ui/UiTextureCache.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/assets/Texture.h"

namespace engine {

UiTextureCache::~UiTextureCache() { Clear(); }

unsigned int UiTextureCache::Get(const Texture& texture) {
  if (texture.pixels().empty() || texture.width() <= 0 || texture.height() <= 0) return 0;
  Entry& entry = entries_[&texture];
  // Same address but a new texture: the old one died and its storage was reused.
  const bool stale = entry.name != 0 && entry.source.expired();
  if (entry.name != 0 && !stale && entry.version == texture.version()) return entry.name;
  // A stale or outdated entry keeps its GL name, and the upload below replaces its image.
  if (entry.name == 0) glGenTextures(1, &entry.name);
  // The texture must be owned by a shared_ptr: otherwise this reference is empty, counts as
  // expired and forces an upload on each call.
  entry.source = texture.weak_from_this();
  entry.version = texture.version();
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, entry.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture.pixels().data());
  const GLint filter = texture.filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
  // Only level 0 is uploaded, so GL's default mipmapped minifying filter would leave the texture
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  return entry.name;
}

void UiTextureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      if (it->second.name) glDeleteTextures(1, &it->second.name);
      // Erasing returns the next entry, so only the other branch advances.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void UiTextureCache::Clear() {
  // Without a context the GL objects died with it already.
  const bool live = SDL_GL_GetCurrentContext() != nullptr;
  for (auto& [texture, entry] : entries_)
    if (live && entry.name) glDeleteTextures(1, &entry.name);
  entries_.clear();
}

}  // namespace engine
