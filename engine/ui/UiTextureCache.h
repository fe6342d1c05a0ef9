#pragma once
// GL copies of the sprites the UI draws, uploaded again when a texture's pixels change.
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class Texture;

class UiTextureCache {
 public:
  ~UiTextureCache();
  // The GL texture name for the sprite (0 when it has no pixels); needs a current context.
  unsigned int Get(const Texture& texture);
  // Frees textures whose sprite is gone.
  void Sweep();
  void Clear();

 private:
  struct Entry {
    std::weak_ptr<const Texture> source;
    unsigned int name = 0;
    std::uint64_t version = 0;
  };
  std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace engine
