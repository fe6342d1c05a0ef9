#pragma once
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/TerrainData.h"

namespace engine {

class Terrain;

// The collider of a height field: its own terrain data, or else the Terrain on the same object.
class TerrainCollider final : public Collider {
 public:
  const std::shared_ptr<TerrainData>& terrainData() const { return terrainData_; }
  void set_terrainData(std::shared_ptr<TerrainData> data);
  // The data in use (own or the Terrain's); null when there is none.
  std::shared_ptr<TerrainData> effectiveData() const;
  // The Terrain on this object, if any (surface look-ups by wheels use it).
  Terrain* terrain() const;

  // Heights edited after the collider was built take effect after this.
  void Refresh() { ShapeChanged(); }

  ColliderShape BuildShape() const override;

 private:
  std::shared_ptr<TerrainData> terrainData_;
};

}  // namespace engine
