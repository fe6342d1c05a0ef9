#pragma once
// Tag names, the 32 layer names and which layers touch, as the project settings give them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  Layers();

  // -1 for a name no layer has.
  int NameToLayer(std::string_view name) const;
  const std::string& LayerToName(int layer) const;
  void SetName(int layer, std::string name);
  // A mask of the named layers; unknown names add nothing.
  std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;

  bool Collide(int a, int b) const;
  void SetCollide(int a, int b, bool collide);
  // Every layer this one touches, as a mask.
  std::uint32_t CollisionMask(int layer) const { return ValidLayer(layer) ? matrix_[layer] : 0; }

  static bool ValidLayer(int layer) { return layer >= 0 && layer < kCount; }
  // Bumped by every change of the collision matrix.
  std::uint64_t version() const { return version_; }

 private:
  std::array<std::string, kCount> names_;
  std::array<std::uint32_t, kCount> matrix_;
  std::uint64_t version_ = 0;
};

class Tags {
 public:
  Tags();
  bool Known(std::string_view tag) const;
  void Add(std::string tag);
  const std::vector<std::string>& all() const { return tags_; }

 private:
  std::vector<std::string> tags_;
};

}  // namespace engine
