#pragma once
// A height-field landscape placed at its transform's position (not rotated or scaled). The
// collider is a separate TerrainCollider on the same object.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/TerrainData.h"

namespace engine {

class World;

class Terrain final : public Behaviour {
 public:
  std::shared_ptr<TerrainData> terrainData;

  Vector3 GetPosition() const;
  // Height of the surface under a world point, in metres above the terrain's position.
  float SampleHeight(const Vector3& worldPosition) const;
  // The alpha-map cell under a world point: x and z are the offset from the terrain's position
  // divided by its size, times the alpha-map size, truncated towards zero (and kept inside).
  void AlphamapCell(const Vector3& worldPosition, int& x, int& z) const;
  // The layer weights of that cell, one per texture layer.
  std::vector<float> GetTextureMix(const Vector3& worldPosition) const;

  // The first active terrain of the world, or null.
  static Terrain* activeTerrain(World& world);
};

}  // namespace engine
