#pragma once
// A racer without physics for the driver tests: statistics, a kit car stub whose speed the test
// sets, and a look-ahead point 20 m ahead. Objects to sense are static boxes.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "race/Statistics.h"
#include "vehicles/Car_Controller.h"
#include "vehicles/OpponentControl.h"

namespace drivertest {

using namespace engine;
using Kestrel::Car_Controller;
using Kestrel::OpponentControl;
using Kestrel::Statistics;

struct Racer {
  SceneObject* object = nullptr;
  Statistics* stats = nullptr;
  Car_Controller* car = nullptr;
  OpponentControl* ai = nullptr;
  SceneObject* target = nullptr;

  Racer(World& world, Vector3 position = {0, 1, 0}, const char* name = "Racer") {
    object = &world.CreateObject(name);
    object->transform().set_position(position);
    stats = &object->AddComponent<Statistics>();
    car = &object->AddComponent<Car_Controller>();
    car->topSpeed = 100;
    ai = &object->AddComponent<OpponentControl>();
    ai->randomBehaviour = false;
    ai->maxWanderDistance = 0;
    target = &world.CreateObject(std::string(name) + "Target");
    target->transform().set_position(position + Vector3{0, 0, 20});
    stats->target = &target->transform();
  }
};

// Another racer for the sensors: a box whose root carries statistics.
inline SceneObject& OtherRacer(World& world, Vector3 position, const char* name = "Other") {
  SceneObject& o = world.CreateObject(name);
  o.transform().set_position(position);
  o.AddComponent<Statistics>();
  o.AddComponent<BoxCollider>().set_size({2, 2, 4});
  return o;
}

inline void Frames(World& world, int count, float dt = 0.02f) {
  for (int i = 0; i < count; ++i) world.Step(dt);
}

}  // namespace drivertest
