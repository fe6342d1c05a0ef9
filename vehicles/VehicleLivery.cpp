/*
 * Turns two saved 1-based choices into material tints. At start the vehicle name forms the store
 * keys, Stored reduces each saved number to a usable one, and Apply writes the colours and records
 * what it applied.
 */
#include "vehicles/VehicleLivery.h"

#include "engine/assets/Material.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/Reflect.h"

namespace Kestrel {

std::string VehicleLivery::BodyColorKey(const std::string& vehicle) {
  return "ArcadeBodyColor" + vehicle;
}

std::string VehicleLivery::RimKey(const std::string& vehicle) {
  return "ArcadeRim" + vehicle;
}

int VehicleLivery::Stored(const engine::PrefStore& store, const std::string& key, std::size_t count) {
  const int k = store.GetInt(key, 1);
  // An empty list also yields 1, which has no element behind it, so Apply checks the range again.
  return k >= 1 && k <= static_cast<int>(count) ? k : 1;
}

void VehicleLivery::OnStart() {
  ApplyStored(world().System<engine::Prefs>().store());
}

void VehicleLivery::ApplyStored(const engine::PrefStore& store) {
  Apply(Stored(store, BodyColorKey(vehicleName), bodyColors.size()),
        Stored(store, RimKey(vehicleName), rimColors.size()));
}

void VehicleLivery::Apply(int bodyColor, int rim) {
  // Body and rims are independent, and a missing material or out-of-range choice leaves both the
  // tint and its record as they were: Apply(3, 0) paints the body with element 2 and skips the
  // rims.
  if (bodyMaterial && bodyColor >= 1 && bodyColor <= static_cast<int>(bodyColors.size())) {
    bodyMaterial->color = bodyColors[static_cast<std::size_t>(bodyColor - 1)];
    appliedColor = bodyColor;
  }
  if (rimMaterial && rim >= 1 && rim <= static_cast<int>(rimColors.size())) {
    rimMaterial->color = rimColors[static_cast<std::size_t>(rim - 1)];
    appliedRim = rim;
  }
}

}  // namespace Kestrel

BUSGAME_REFLECT(Kestrel::VehicleLivery) {
  using Kestrel::VehicleLivery;
  type.Base<engine::Behaviour>()
      .Field("vehicleName", &VehicleLivery::vehicleName)
      .Field("bodyMaterial", &VehicleLivery::bodyMaterial)
      .Field("rimMaterial", &VehicleLivery::rimMaterial)
      .Field("bodyColors", &VehicleLivery::bodyColors)
      .Field("rimColors", &VehicleLivery::rimColors)
      .Field("appliedColor", &VehicleLivery::appliedColor)
      .Field("appliedRim", &VehicleLivery::appliedRim);
}
