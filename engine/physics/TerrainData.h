#pragma once
// The data of a terrain: a grid of height samples over `size` (x width, y greatest height, z
// length) and an alpha map of texture-layer weights over the same area.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Texture;

struct TerrainLayer {
  std::string name;
  std::shared_ptr<Texture> diffuseTexture;
  Vector2 tileSize{15.0f, 15.0f};
};

class TerrainData {
 public:
  TerrainData();

  // ---- heights: samples along x (width) and z (length), at least 2 each
  void SetHeightmapSize(int width, int length);
  int heightmapWidth() const { return width_; }
  int heightmapLength() const { return length_; }
  Vector3 size{100.0f, 50.0f, 100.0f};
  // Heights as fractions of size.y (0..1), clamped on the way in.
  float GetNormalizedHeight(int x, int z) const;
  void SetNormalizedHeight(int x, int z, float value);
  // A block of rows (z) of samples (x), starting at (xBase, zBase); parts outside are dropped.
  void SetHeights(int xBase, int zBase, const std::vector<std::vector<float>>& rows);
  // Height in metres above the terrain's origin at a sample.
  float GetHeight(int x, int z) const { return GetNormalizedHeight(x, z) * size.y; }
  // Height in metres between samples (bilinear), u and v in 0..1 across the width and length.
  float GetInterpolatedHeight(float u, float v) const;

  // ---- texture layers and their weights
  std::vector<TerrainLayer> terrainLayers;
  // Resizes the alpha map; every cell then weighs layer 0 fully.
  void SetAlphamapSize(int width, int height);
  int alphamapWidth() const { return alphaWidth_; }
  int alphamapHeight() const { return alphaHeight_; }
  int alphamapLayers() const { return static_cast<int>(terrainLayers.size()); }
  // Weights of a block, row by row (z), then cell (x), then layer; cells outside are clamped.
  std::vector<float> GetAlphamaps(int x, int z, int width, int height) const;
  // Weights of one cell, one per layer (missing layers read 0, extra values are dropped).
  void SetAlphamap(int x, int z, const std::vector<float>& weights);

  // Changes whenever the heights or size change, so that colliders rebuild.
  std::uint64_t version() const { return version_; }
  void MarkChanged() { ++version_; }

 private:
  float Weight(int x, int z, int layer) const;

  int width_ = 2;
  int length_ = 2;
  std::vector<float> heights_;  // z * width + x, normalised
  int alphaWidth_ = 1;
  int alphaHeight_ = 1;
  std::vector<std::vector<float>> weights_;  // per cell (z * width + x), per layer
  std::uint64_t version_ = 1;
};

}  // namespace engine
