/*
 * Bakes one font into a square texture and answers metric lookups for text layout. The constructor
 * does all the file reading and rasterising, and glyph() then only indexes the finished table.
 * Callers walk a string with NextCodePoint and pass each result to glyph().
 */
#include "engine/render/FontAtlas.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

FontAtlas::FontAtlas(const std::string& path, float pixelHeight) : pixelHeight_(pixelHeight) {
  constexpr int kSide = 1024;
  texture_ = std::make_shared<Texture>(kSide, kSide, Color::clear());
  texture_->name = "Font atlas";
  texture_->mipmaps = true;
  texture_->wrap = TextureWrap::Clamp;
  // Estimated metrics that stay in force if the font can't be read; the real ones replace them
  // below.
  lineHeight_ = pixelHeight;
  ascent_ = pixelHeight * 0.8f;
  std::ifstream file(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (bytes.empty() || !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
    // The texture already exists here, so texture() is non-null even on failure, while loaded_
    // stays false and every glyph keeps zero size and advance.
    Log::Error("font '{}' could not be read; world text will be blank", path);
    return;
  }
  std::vector<unsigned char> coverage(static_cast<std::size_t>(kSide) * kSide);
  std::vector<stbtt_bakedchar> baked(kCount);
  stbtt_BakeFontBitmap(bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0), pixelHeight,
                       coverage.data(), kSide, kSide, static_cast<int>(kFirst), static_cast<int>(kCount),
                       baked.data());
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
  ascent_ = static_cast<float>(ascent) * scale;
  lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;
  auto& pixels = texture_->editPixels();
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    // Colour is white even where coverage is 0, so filtering across a glyph's edge blends alpha
    // only and brings in no dark fringe.
    pixels[i * 4] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = 255;
    pixels[i * 4 + 3] = coverage[i];
  }
  texture_->Apply();
  for (char32_t c = 0; c < kCount; ++c) {
    const stbtt_bakedchar& b = baked[c];
    Glyph& g = glyphs_[c];
    g.uvMin = {static_cast<float>(b.x0) / kSide, static_cast<float>(b.y0) / kSide};
    g.uvMax = {static_cast<float>(b.x1) / kSide, static_cast<float>(b.y1) / kSide};
    g.offset = {b.xoff, b.yoff};
    g.size = {static_cast<float>(b.x1 - b.x0), static_cast<float>(b.y1 - b.y0)};
    g.advance = b.xadvance;
  }
  loaded_ = true;
}

const FontAtlas::Glyph& FontAtlas::glyph(char32_t c) const {
  // The substitute must itself lie in the baked range: '?' is 63, index 31. U+00E9 (233) maps to
  // index 201, while U+20AC falls back.
  if (c < kFirst || c >= kFirst + kCount) c = U'?';
  return glyphs_[c - kFirst];
}

// Requires at < text.size(), and moves at past the bytes it consumed. A byte that breaks a
// sequence is left unread, so decoding resumes there.
char32_t FontAtlas::NextCodePoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at++);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return U'\uFFFD';
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes. C3 A9
  // gives 3, then (3 << 6) | 0x29 = 0xE9.
  char32_t cp = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return U'\uFFFD';
    cp = (cp << 6) | (byte(at++) & 0x3F);
  }
  return cp;
}

}  // namespace engine
