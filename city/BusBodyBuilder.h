#pragma once
// The body of a city bus, built at load time: a chunky box with rounded roof edges painted with
// the livery (u along the bus, v from the sills to the roof), a band of side windows, windscreen
// and rear window in the glass material, dark bumpers and skirts, head and tail lights. Sub-mesh 0
// is the body, 1 the glass, 2 the trim, 3 the head lights, 4 the tail lights, so that the store can
// re-texture the body and glass materials the bus shares. Local space: x right, y up from the ground, z
// forward.
#include <memory>

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"

namespace city {
class MeshBuilder;
}

class BusBodyBuilder : public engine::Behaviour {
 public:
  float length = 11.0f;
  float width = 2.55f;
  float height = 2.7f;  // body height above the sills
  float groundClearance = 0.35f;
  float roofRounding = 0.3f;   // size of the bevel along the roof edges
  float windowBottom = 1.25f;  // above the sills
  float windowTop = 2.35f;
  float noseTaper = 0.25f;  // how far the windscreen leans back at the top
  std::shared_ptr<engine::Material> bodyMaterial;
  std::shared_ptr<engine::Material> glassMaterial;
  std::shared_ptr<engine::Material> trimMaterial;
  std::shared_ptr<engine::Material> lightMaterial;
  std::shared_ptr<engine::Material> tailLightMaterial;

  void OnCreate() override;

 private:
  // The body shell (sides, roof, floor, front and back), the glass, and the trim with the lights.
  void AddShell(city::MeshBuilder& b) const;
  void AddGlass(city::MeshBuilder& b) const;
  void AddTrimAndLights(city::MeshBuilder& b) const;
};
