#pragma once
// A city bus built in code, tuned like the game's: 12 t, 6 m wheelbase, soft suspension, rear
// drive, front steering. Shared by the vehicle, driver and camera tests and the benchmarks.
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/CarController.h"

namespace bustest {

using namespace engine;

// Flat ground from tiles: one huge box loses precision in the wheel rays far from its centre.
inline SceneObject& Ground(World& world, float halfSize = 2000.0f, float tile = 400.0f) {
  SceneObject& g = world.CreateObject("Ground");
  for (float x = -halfSize; x < halfSize; x += tile)
    for (float z = -halfSize; z < halfSize; z += tile) {
      SceneObject& t = world.CreateObject("Tile", &g.transform());
      t.transform().set_position({x + tile * 0.5f, -0.5f, z + tile * 0.5f});
      t.AddComponent<BoxCollider>().set_size({tile, 1, tile});
    }
  return g;
}

struct Bus {
  SceneObject* root = nullptr;
  RigidBody* body = nullptr;
  CarController* car = nullptr;
  WheelCollider* wheels[4] = {};  // FL, FR, RL, RR
  SceneObject* brakeLights = nullptr;
  SceneObject* reverseLights = nullptr;

  Bus(World& world, Vector3 position, float headingDegrees = 0.0f, const char* name = "Bus") {
    root = &world.CreateObject(name);
    root->transform().SetPositionAndRotation(position, Quaternion::Euler(0, headingDegrees, 0));
    SceneObject& shell = world.CreateObject("Body", &root->transform());
    auto& box = shell.AddComponent<BoxCollider>();
    box.set_size({2.5f, 2.6f, 11.5f});
    box.set_center({0, 1.9f, 0});
    body = &root->AddComponent<RigidBody>();
    body->mass = 12000;
    body->drag = 0.02f;
    body->angularDrag = 0.5f;
    brakeLights = &world.CreateObject("BrakeLights", &root->transform());
    reverseLights = &world.CreateObject("ReverseLights", &root->transform());
    car = &root->AddComponent<CarController>();
    car->brakeLights = brakeLights;
    car->reverseLights = reverseLights;
    const char* names[] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i) {
      SceneObject& w = world.CreateObject(names[i], &root->transform());
      w.transform().set_localPosition({i % 2 == 0 ? -1.05f : 1.05f, 0.8f, i < 2 ? 3.0f : -3.0f});
      auto& wheel = w.AddComponent<WheelCollider>();
      wheel.radius = 0.5f;
      wheel.mass = 150;
      wheel.suspensionDistance = 0.35f;
      wheel.suspensionSpring = {170000.0f, 22000.0f, 0.5f};
      wheels[i] = &wheel;
      VehicleWheel entry;
      entry.collider = &wheel;
      entry.steer = i < 2;
      entry.drive = i >= 2;
      entry.handbrake = i >= 2;
      car->wheels.push_back(entry);
    }
  }

  float forwardKmh() const { return car->forwardSpeed() * 3.6f; }
  // Degrees the body leans about its own forward axis (positive to the right).
  float roll() const {
    const Vector3 up = root->transform().up();
    const Vector3 right = root->transform().right();
    return std::asin(std::clamp(Vector3::Dot(up, -right), -1.0f, 1.0f)) * 57.29578f * -1.0f;
  }
  float tilt() const { return Vector3::Angle(root->transform().up(), Vector3::up()); }
};

// Whole frames at 60 Hz; physics steps at its own fixed rate underneath.
inline void RunFor(World& world, float seconds) {
  const int frames = static_cast<int>(std::lround(seconds * 60.0f));
  for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
}

}  // namespace bustest
