#pragma once
// Glyphs of one font baked into a texture (white, coverage in alpha) with their metrics, for text
// drawn in the world. Characters it lacks draw as '?'.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Texture.h"
#include "engine/math/Vector2.h"

namespace engine {

class FontAtlas {
 public:
  // Bakes the bold DejaVu face (the game's number font); a missing file leaves an empty atlas.
  explicit FontAtlas(const std::string& path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                     float pixelHeight = 48.0f);

  struct Glyph {
    Vector2 uvMin, uvMax;    // in the atlas, v down
    Vector2 offset;          // top-left corner from the pen, pixels, y down
    Vector2 size;            // pixels
    float advance = 0.0f;    // pixels
  };
  // The glyph for a code point (Latin-1 range), '?' for others.
  const Glyph& glyph(char32_t codePoint) const;
  float pixelHeight() const { return pixelHeight_; }
  float ascent() const { return ascent_; }
  float lineHeight() const { return lineHeight_; }
  bool loaded() const { return loaded_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  // UTF-8 to code points; malformed bytes read as U+FFFD.
  static char32_t NextCodePoint(std::string_view text, std::size_t& at);

 private:
  static constexpr char32_t kFirst = 32;
  static constexpr char32_t kCount = 224;  // 32..255
  std::array<Glyph, kCount> glyphs_{};
  std::shared_ptr<Texture> texture_;
  float pixelHeight_;
  float ascent_ = 0.0f;
  float lineHeight_ = 0.0f;
  bool loaded_ = false;
};

}  // namespace engine
