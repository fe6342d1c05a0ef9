#pragma once
// The store's run-wide numbers, kept in the world so that every test gets fresh ones: the bus on
// show and the colour in use, both 1-based and -1 until the store first opens in a run. Scripts
// reach them as static:StoreManager.currentBusNum and static:StoreManager.currentColorNum.
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"

class StoreStatics : public engine::WorldSystem {
 public:
  explicit StoreStatics(engine::World&) {}

  int currentBusNum = -1;
  int currentColorNum = -1;

  static StoreStatics& Of(engine::World& world) { return world.System<StoreStatics>(); }
};
