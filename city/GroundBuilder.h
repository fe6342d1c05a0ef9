#pragma once
// The rolling ground of the level: a height grid (from the level tool) turned at load time into a
// faceted grass mesh with a matching static collider. The grid starts at this object's position
// and runs along +x (columns) and +z (rows).
#include <memory>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/core/Behaviour.h"

class GroundBuilder : public engine::Behaviour {
 public:
  int columns = 2;             // samples along x
  int rows = 2;                // samples along z
  float cellSize = 16.0f;      // metres between samples
  std::vector<float> heights;  // rows * columns, row by row, metres above this object
  float uvMetres = 8.0f;       // metres per repeat of the ground texture
  std::shared_ptr<engine::Material> material;
  std::shared_ptr<engine::PhysicMaterial> physicMaterial;  // of the collider

  void OnCreate() override;

  // Height at a sample, with samples outside the grid clamped to its edge; 0 for a short list.
  float HeightAt(int column, int row) const;
};
