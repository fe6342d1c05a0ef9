#pragma once
// An RGBA8 image in memory, top row first. Renderers upload it again when its version changes;
// render textures (engine/render) derive from it and keep their pixels on the GPU instead.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

enum class TextureFilter { Point, Bilinear };
enum class TextureWrap { Repeat, Clamp };

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  Texture() = default;
  Texture(int width, int height, const Color& fill = Color::white());
  virtual ~Texture() = default;

  // Reads a PNG (or any format stb_image knows); null with a logged error when it cannot.
  static std::shared_ptr<Texture> FromFile(const std::string& path);
  static std::shared_ptr<Texture> FromMemory(const unsigned char* bytes, std::size_t size,
                                             const std::string& name);
  static std::shared_ptr<Texture> Solid(const Color& color, int size = 1);

  std::string name;
  TextureFilter filter = TextureFilter::Bilinear;
  TextureWrap wrap = TextureWrap::Repeat;
  bool mipmaps = true;

  int width() const { return width_; }
  int height() const { return height_; }
  // Four bytes per pixel, width * height pixels; empty for render textures.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::vector<std::uint8_t>& editPixels() { return pixels_; }

  // Out-of-range coordinates clamp to the edge.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);
  void Resize(int width, int height, const Color& fill = Color::clear());
  // Call after editing pixels so the renderer uploads them again.
  void Apply() { ++version_; }
  std::uint64_t version() const { return version_; }

  virtual bool isRenderTexture() const { return false; }

 protected:
  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
};

}  // namespace engine
