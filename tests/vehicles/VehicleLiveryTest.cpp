#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Material.h"
#include "engine/prefs/PrefStore.h"
#include "vehicles/VehicleLivery.h"

namespace {

// A stored choice outside the car's lists (a car that lost a paint, a hand-edited store) falls
// back to the first, and the materials only ever take listed colours.
TEST(VehicleLivery, StoredChoicesOutsideTheListsFallBackToTheFirst) {
  engine::PrefStore store{std::string(engine::PrefStore::kInMemory)};
  const std::string key = Kestrel::VehicleLivery::BodyColorKey("KitCar");
  EXPECT_EQ(key, "ArcadeBodyColorKitCar");
  EXPECT_EQ(Kestrel::VehicleLivery::RimKey("KitCar"), "ArcadeRimKitCar");
  for (const auto& [stored, expected] : {std::pair{0, 1}, {1, 1}, {3, 3}, {4, 1}, {-2, 1}}) {
    store.SetInt(key, stored);
    EXPECT_EQ(Kestrel::VehicleLivery::Stored(store, key, 3), expected) << stored;
  }
  store.DeleteKey(key);
  EXPECT_EQ(Kestrel::VehicleLivery::Stored(store, key, 3), 1);

  Kestrel::VehicleLivery livery;
  livery.bodyMaterial = std::make_shared<engine::Material>("Standard");
  livery.rimMaterial = std::make_shared<engine::Material>("Standard");
  livery.bodyColors = {engine::Color(1, 1, 1, 1), engine::Color(1, 0, 0, 1)};
  livery.rimColors = {engine::Color(0.5f, 0.5f, 0.5f, 1)};
  livery.Apply(2, 1);
  EXPECT_EQ(livery.bodyMaterial->color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(livery.rimMaterial->color, engine::Color(0.5f, 0.5f, 0.5f, 1));
  livery.Apply(5, 9);  // out of range: nothing changes
  EXPECT_EQ(livery.bodyMaterial->color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(livery.appliedColor, 2);
}

}  // namespace
