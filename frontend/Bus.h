#pragma once
// One bus of the store's catalogue, as the designer sets it on the store scene. Its body and
// glass are the same material assets as its vehicle template's, so the paint chosen in the
// store is the paint the race shows.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

struct Bus {
  std::string busName;  // the vehicle template under "PlayerVehicles/"
  engine::Ref<engine::SceneObject> busObj;
  std::shared_ptr<engine::Material> busBody;
  std::shared_ptr<engine::Material> busGlass;
  float acceleration = 0;  // ratings, as bar fills 0..1
  float topSpeed = 0;
  float handling = 0;
  float braking = 0;
  int bus_price = 0;
  std::vector<std::shared_ptr<engine::Texture>> colors;  // colour k is element k-1
  // The look of each paint on the colour buttons (the livery's main colour), one per colour:
  // each bus has paints of its own, so the swatches change with the bus on show.
  std::vector<engine::Color> swatchColors;
};
