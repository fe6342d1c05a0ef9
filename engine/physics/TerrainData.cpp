/*
 * Stores a grid of normalised heights and a separate grid of layer weights, both row by row with x
 * running fastest. Reads clamp their cell to the grid, while writes outside it are ignored. Height
 * edits end in MarkChanged().
 */
#include "engine/physics/TerrainData.h"

#include <algorithm>
#include <cmath>

namespace engine {

TerrainData::TerrainData() {
  SetHeightmapSize(2, 2);
  SetAlphamapSize(1, 1);
}

void TerrainData::SetHeightmapSize(int width, int length) {
  // Two samples per axis are the least that form a cell, which interpolation relies on. Resizing
  // resets all heights to 0.
  width_ = std::max(2, width);
  length_ = std::max(2, length);
  heights_.assign(static_cast<std::size_t>(width_) * length_, 0.0f);
  MarkChanged();
}

float TerrainData::GetNormalizedHeight(int x, int z) const {
  x = std::clamp(x, 0, width_ - 1);
  z = std::clamp(z, 0, length_ - 1);
  return heights_[static_cast<std::size_t>(z) * width_ + x];
}

void TerrainData::SetNormalizedHeight(int x, int z, float value) {
  if (x < 0 || z < 0 || x >= width_ || z >= length_) return;
  heights_[static_cast<std::size_t>(z) * width_ + x] = std::clamp(value, 0.0f, 1.0f);
  MarkChanged();
}

// Rows may differ in length and hang over the edge, since each sample is tested by itself. The
// change is marked once for the whole block.
void TerrainData::SetHeights(int xBase, int zBase, const std::vector<std::vector<float>>& rows) {
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const int x = xBase + static_cast<int>(c);
      const int z = zBase + static_cast<int>(r);
      if (x >= 0 && z >= 0 && x < width_ && z < length_)
        heights_[static_cast<std::size_t>(z) * width_ + x] = std::clamp(rows[r][c], 0.0f, 1.0f);
    }
  MarkChanged();
}

float TerrainData::GetInterpolatedHeight(float u, float v) const {
  const float fx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(width_ - 1);
  const float fz = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(length_ - 1);
  // The cap keeps x0 + 1 inside the grid at the far edge: with width 5 and u = 1, fx is 4, x0 is 3
  // and tx is 1, which yields exactly sample 4.
  const int x0 = std::min(static_cast<int>(fx), width_ - 2);
  const int z0 = std::min(static_cast<int>(fz), length_ - 2);
  const float tx = fx - static_cast<float>(x0);
  const float tz = fz - static_cast<float>(z0);
  const float h00 = GetHeight(x0, z0), h10 = GetHeight(x0 + 1, z0);
  const float h01 = GetHeight(x0, z0 + 1), h11 = GetHeight(x0 + 1, z0 + 1);
  return (h00 * (1 - tx) + h10 * tx) * (1 - tz) + (h01 * (1 - tx) + h11 * tx) * tz;
}

void TerrainData::SetAlphamapSize(int width, int height) {
  alphaWidth_ = std::max(1, width);
  alphaHeight_ = std::max(1, height);
  // Each cell starts with one layer at full weight, and earlier weights are lost.
  weights_.assign(static_cast<std::size_t>(alphaWidth_) * alphaHeight_, std::vector<float>{1.0f});
}

float TerrainData::Weight(int x, int z, int layer) const {
  x = std::clamp(x, 0, alphaWidth_ - 1);
  z = std::clamp(z, 0, alphaHeight_ - 1);
  const auto& cell = weights_[static_cast<std::size_t>(z) * alphaWidth_ + x];
  // Cells may hold lists of different lengths; a layer beyond a cell's list weighs 0.
  return layer < static_cast<int>(cell.size()) ? cell[layer] : 0.0f;
}

std::vector<float> TerrainData::GetAlphamaps(int x, int z, int width, int height) const {
  const int layers = alphamapLayers();
  std::vector<float> out;
  // A negative width or height counts as 0 and gives an empty list. Layers run fastest, then
  // columns: for width 2 and 3 layers, row 1, column 0, layer 2 is at (1 * 2 + 0) * 3 + 2 = 8.
  out.reserve(static_cast<std::size_t>(std::max(0, width)) * std::max(0, height) * layers);
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c)
      for (int l = 0; l < layers; ++l) out.push_back(Weight(x + c, z + r, l));
  return out;
}

void TerrainData::SetAlphamap(int x, int z, const std::vector<float>& weights) {
  if (x < 0 || z < 0 || x >= alphaWidth_ || z >= alphaHeight_) return;
  // The weights are stored as given, neither clamped nor normalised.
  weights_[static_cast<std::size_t>(z) * alphaWidth_ + x] = weights;
}

}  // namespace engine
