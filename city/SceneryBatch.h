#pragma once
// A block of scenery (buildings, trees, lamps, benches, shelters, figures) described as simple
// shapes and built at load time into one mesh with a sub-mesh per material, plus one static
// collider for the solid shapes. A street of a hundred shapes thus costs one renderer and a few
// draw calls, and the level tool can regenerate the whole city as data.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

// One shape of a batch, in the batch object's local space.
struct SceneryPiece {
  std::string shape = "box";  // box, cylinder, cone, sphere, prism (a gable roof along z)
  engine::Vector3 position;
  engine::Vector3 rotation;  // Euler degrees
  engine::Vector3 size{1.0f, 1.0f, 1.0f};
  int material = 0;       // index into the batch's materials
  float uvMetres = 0.0f;  // boxes: metres per texture repeat (0: once per face)
  bool solid = true;      // takes part in the collider
};

class SceneryBatch : public engine::Behaviour {
 public:
  std::vector<std::shared_ptr<engine::Material>> materials;
  std::vector<SceneryPiece> pieces;
  bool isStatic = true;  // never moves: merged by the renderer with its neighbours
  bool castShadows = true;
  bool collide = true;  // build the collider of the solid pieces

  void OnCreate() override;
  // Builds the mesh (and collider) now; the creation hook calls it.
  void Rebuild();
};
