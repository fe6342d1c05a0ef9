#pragma once
// The paint and rims the player chose for a vehicle in the kit's front end, applied wherever that
// vehicle appears (the menu's turntable and the race). The body and rim materials are the
// vehicle's own assets, so tinting them colours nothing else.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {
class Material;
class PrefStore;
}  // namespace engine

namespace Kestrel {

class VehicleLivery : public engine::Behaviour {
 public:
  std::string vehicleName;  // the vehicle template's name; the keys below carry it
  std::shared_ptr<engine::Material> bodyMaterial;
  std::shared_ptr<engine::Material> rimMaterial;
  std::vector<engine::Color> bodyColors;  // colour k is element k-1; 1 is the default
  std::vector<engine::Color> rimColors;
  // Read-outs for tests and tools: the choices last applied (0 before any).
  int appliedColor = 0;
  int appliedRim = 0;

  void OnStart() override;
  // Tints the materials with the stored choice (1 when none is stored or it is out of range).
  void ApplyStored(const engine::PrefStore& store);
  void Apply(int bodyColor, int rim);

  // "ArcadeBodyColor" and "ArcadeRim" followed by the vehicle name: the 1-based choices.
  static std::string BodyColorKey(const std::string& vehicle);
  static std::string RimKey(const std::string& vehicle);
  static int Stored(const engine::PrefStore& store, const std::string& key, std::size_t count);
};

}  // namespace Kestrel
