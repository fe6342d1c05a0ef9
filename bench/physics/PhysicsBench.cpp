// One 0.02 s physics step of a race: four-wheel cars driving on a 50,000-triangle track mesh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace {

using namespace engine;

constexpr float kStep = 0.02f;

// A gently rolling 600 x 600 m sheet of 125 x 200 quads: 50,000 triangles.
void AddTrack(World& world) {
  constexpr int kColumns = 125, kRows = 200;
  constexpr float kSize = 600.0f;
  std::vector<Vector3> vertices;
  std::vector<int> indices;
  for (int z = 0; z <= kRows; ++z)
    for (int x = 0; x <= kColumns; ++x) {
      const float px = -kSize / 2 + kSize * static_cast<float>(x) / kColumns;
      const float pz = -kSize / 2 + kSize * static_cast<float>(z) / kRows;
      vertices.push_back({px, 0.4f * std::sin(px * 0.05f) * std::cos(pz * 0.04f), pz});
    }
  for (int z = 0; z < kRows; ++z)
    for (int x = 0; x < kColumns; ++x) {
      const int a = z * (kColumns + 1) + x, b = a + 1, c = a + kColumns + 1, d = c + 1;
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }
  SceneObject& track = world.CreateObject("Track");
  track.AddComponent<MeshCollider>().SetTriangles(std::move(vertices), std::move(indices));
}

// Holds a car near 8 m/s on its driven wheels, as a driver would.
class Cruise final : public Behaviour {
 public:
  RigidBody* body = nullptr;
  WheelCollider* driven[2] = {};
  void OnPhysicsStep() override {
    const float torque = body->velocity().magnitude() < 8.0f ? 250.0f : 0.0f;
    for (WheelCollider* w : driven) w->motorTorque = torque;
  }
};

// A 1,500 kg car with four wheels, rear-wheel drive, circling on a fixed steer.
void AddCar(World& world, Vector3 position, float steer) {
  SceneObject& root = world.CreateObject("Car");
  root.transform().set_position(position);
  SceneObject& shell = world.CreateObject("Shell", &root.transform());
  auto& box = shell.AddComponent<BoxCollider>();
  box.set_size({1.8f, 0.6f, 4.2f});
  box.set_center({0, 0.9f, 0});
  auto& body = root.AddComponent<RigidBody>();
  body.mass = 1500;
  body.set_centerOfMass({0, 0.3f, 0});
  auto& cruise = root.AddComponent<Cruise>();
  cruise.body = &body;
  for (int i = 0; i < 4; ++i) {
    SceneObject& w = world.CreateObject("Wheel", &root.transform());
    w.transform().set_localPosition({i % 2 == 0 ? -0.8f : 0.8f, 0.4f, i < 2 ? 1.35f : -1.35f});
    auto& wheel = w.AddComponent<WheelCollider>();
    wheel.radius = 0.35f;
    wheel.mass = 20;
    wheel.suspensionDistance = 0.3f;
    if (i < 2)
      wheel.steerAngle = steer;
    else
      cruise.driven[i - 2] = &wheel;
  }
}

void CarsOnTrack(benchmark::State& state) {
  World world;
  AddTrack(world);
  const int cars = static_cast<int>(state.range(0));
  // A grid of cars 40 m apart, each circling in its own patch so that they stay on the track.
  const int perRow = 10;
  for (int i = 0; i < cars; ++i)
    AddCar(world,
           {-180.0f + 40.0f * static_cast<float>(i % perRow), 1.0f,
            -180.0f + 40.0f * static_cast<float>(i / perRow)},
           i % 2 == 0 ? 12.0f : -12.0f);
  for (int i = 0; i < 150; ++i) world.Step(kStep);  // settled and under way
  for (auto _ : state) world.Step(kStep);
  // Shows that the cars were really driving on the mesh while being timed.
  int grounded = 0;
  for (WheelCollider* wheel : world.FindObjectsOfType<WheelCollider>())
    grounded += wheel->isGrounded() ? 1 : 0;
  float slowest = 1e9f, fastest = 0;
  for (RigidBody* body : world.FindObjectsOfType<RigidBody>()) {
    slowest = std::min(slowest, body->velocity().magnitude());
    fastest = std::max(fastest, body->velocity().magnitude());
  }
  state.counters["groundedWheels"] = grounded;
  state.counters["slowest"] = slowest;
  state.counters["fastest"] = fastest;
}
BENCHMARK(CarsOnTrack)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
