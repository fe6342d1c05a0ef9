/*
 * Keeps the layer names, the matrix of layers that touch and the list of known tags. Layer numbers
 * are bit positions: row a of the matrix has bit b set when a and b collide.
 */
#include "engine/core/Layers.h"

#include <algorithm>

namespace engine {

Layers::Layers() {
  // The built-in layers every project has; project.json names the rest.
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
  matrix_.fill(0xffffffffu);
}

int Layers::NameToLayer(std::string_view name) const {
  // Unnamed slots are skipped, so an empty name gives -1 instead of slot 3. If two layers share a
  // name, the lower index wins.
  for (int i = 0; i < kCount; ++i)
    if (!names_[i].empty() && names_[i] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) const {
  static const std::string none;
  return ValidLayer(layer) ? names_[layer] : none;
}

void Layers::SetName(int layer, std::string name) {
  if (ValidLayer(layer)) names_[layer] = std::move(name);
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) const {
  std::uint32_t mask = 0;
  // With the built-in names, Water (4) and UI (5) give 0x10 | 0x20 = 0x30.
  for (std::string_view n : names)
    if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
  return mask;
}

bool Layers::Collide(int a, int b) const {
  return ValidLayer(a) && ValidLayer(b) && (matrix_[a] & (1u << b)) != 0;
}

void Layers::SetCollide(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  // Counts a valid call even when the pair already had this setting.
  ++version_;
  if (collide) {
    // Both rows are written to keep the matrix symmetric, so Collide gives the same answer in
    // either order.
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  } else {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  }
}

Tags::Tags() : tags_{"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"} {}

bool Tags::Known(std::string_view tag) const {
  return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

void Tags::Add(std::string tag) {
  if (!Known(tag)) tags_.push_back(std::move(tag));
}

}  // namespace engine
