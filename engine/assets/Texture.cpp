/*
 * Builds RGBA8 images from files, encoded bytes or a flat colour, and reads and writes single
 * pixels. Decoding asks for four channels, so pixel (x, y) starts at byte (y * width + x) * 4
 * throughout. Resize raises the version itself but SetPixel does not, so a run of SetPixel calls
 * needs one Apply at the end before renderers upload the result.
 */
#include "engine/assets/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Clamping comes first because the cast wraps: 1.5 would scale and round to 383 and be stored as
// 127. Rounding takes 0.5 (127.5) to 128.
std::uint8_t ToByte(float channel) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Texture::Texture(int width, int height, const Color& fill) {
  Resize(width, height, fill);
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The final 4 asks stb_image for RGBA whatever the file holds; `channels` receives the file's
  // own count and must not be used for indexing.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    Log::Error("texture '{}' could not be read: {}", path, stbi_failure_reason());
    return nullptr;
  }
  auto texture = std::make_shared<Texture>();
  texture->name = path;
  texture->SetSize(w, h);
  // The decoded buffer belongs to stb_image, so the pixels are copied out before it is freed.
  texture->pixels_.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return texture;
}

std::shared_ptr<Texture> Texture::FromMemory(const unsigned char* bytes, std::size_t size,
                                             const std::string& name) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
  if (!data) {
    Log::Error("texture '{}' could not be decoded: {}", name, stbi_failure_reason());
    return nullptr;
  }
  auto texture = std::make_shared<Texture>();
  texture->name = name;
  texture->SetSize(w, h);
  texture->pixels_.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return texture;
}

// Sizes below 1 become 1, so a solid texture has at least one pixel to sample.
std::shared_ptr<Texture> Texture::Solid(const Color& color, int size) {
  auto texture = std::make_shared<Texture>(std::max(size, 1), std::max(size, 1), color);
  texture->name = "Solid " + Color::ToHex(color);
  return texture;
}

Color Texture::GetPixel(int x, int y) const {
  // A texture can have a size but no bytes, as render textures do; it reads as clear instead of
  // indexing an empty vector.
  if (width_ <= 0 || height_ <= 0 || pixels_.empty()) return Color::clear();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

void Texture::SetPixel(int x, int y, const Color& c) {
  // A write outside is dropped with an error, where GetPixel would clamp: clamping here would
  // quietly paint the edge.
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) {
    Log::Error("texture '{}': pixel ({}, {}) is outside {}x{}", name, x, y, width_, height_);
    return;
  }
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  pixels_[i] = ToByte(c.r);
  pixels_[i + 1] = ToByte(c.g);
  pixels_[i + 2] = ToByte(c.b);
  pixels_[i + 3] = ToByte(c.a);
}

// Old content is not kept: every pixel takes the fill colour. Negative sizes count as 0, so
// Resize(-3, 5) gives a 0x5 image without bytes.
void Texture::Resize(int width, int height, const Color& fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  pixels_.resize(count * 4);
  const std::uint8_t rgba[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  for (std::size_t i = 0; i < count; ++i)
    std::copy(rgba, rgba + 4, pixels_.begin() + static_cast<std::ptrdiff_t>(i * 4));
  ++version_;
}

}  // namespace engine
