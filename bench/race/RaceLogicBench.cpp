// One frame of the race logic with the largest field the rank table takes: 100 racers, each with
// its statistics and progress tracker, on a 40-node circuit of about 2 km, plus the rank manager.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "race/ProgressTracker.h"
#include "race/RaceManager.h"
#include "race/RankManager.h"
#include "race/Statistics.h"
#include "race/WaypointCircuit.h"

namespace {

using namespace Kestrel;

constexpr int kRacers = 100;
constexpr int kNodes = 40;
constexpr float kRadius = 320.0f;
constexpr float kFrame = 1.0f / 60.0f;

// The constructor's order matters: the rank manager comes first, the circuit gets its nodes before
// it is switched on, and the racers join once the route exists. Only then does it place them, step
// once and refresh the racer count.
struct RaceScene {
  engine::World world;
  WaypointCircuit* circuit = nullptr;
  std::vector<engine::Transform*> racers;
  // Distance of each racer along the route in metres; entry r belongs to racers[r], so both lists
  // must grow together.
  std::vector<float> along;

  RaceScene() {
    engine::Log::SetConsoleEnabled(false);
    world.CreateObject("RankManager").AddComponent<RankManager>();
    engine::SceneObject& route = world.CreateObject("Route");
    for (int k = 0; k < kNodes; ++k) {
      // Node 0 lies at (0, 0, 320) and node 10, a quarter turn on, at (320, 0, 0). Neighbours are
      // about 50 m apart.
      const float angle = 2.0f * 3.14159265f * static_cast<float>(k) / kNodes;
      // Starting at 100 gives each name three digits, so alphabetical order, Node100 to Node139,
      // is also the order round the circle.
      engine::SceneObject& node = world.CreateObject("Node" + std::to_string(100 + k), &route.transform());
      node.transform().set_position({kRadius * std::sin(angle), 0.0f, kRadius * std::cos(angle)});
    }
    auto& race = world.CreateObject("RaceManager").AddComponent<RaceManager>();
    race.pathContainer = route.transform();
    race.raceStarted = true;
    route.SetActive(false);
    circuit = &route.AddComponent<WaypointCircuit>();
    circuit->AddWaypointsFromChildren();
    route.SetActive(true);

    for (int r = 0; r < kRacers; ++r) {
      engine::SceneObject& racer = world.CreateObject("Racer " + std::to_string(r));
      racer.AddComponent<Statistics>();
      racer.AddComponent<ProgressTracker>();
      racers.push_back(&racer.transform());
      // The field starts strung out behind the line: racer 0 at 0 m, racer 99 at -495 m.
      along.push_back(-5.0f * static_cast<float>(r));
    }
    // Puts the racers on the route before the first step, so that no component first sees them
    // piled up at the origin.
    Advance();
    world.Step(kFrame);
    RankManager::instance->RefreshRacerCount();
    // Two simulated seconds run here, outside the timed loop.
    for (int k = 0; k < 120; ++k) Frame();
  }

  // Each racer drives at its own speed along the route, so the order keeps changing.
  void Advance() {
    for (int r = 0; r < kRacers; ++r) {
      // Speeds run from 20.0 to 21.6 m/s. Racer 16 starts 80 m behind racer 0 but gains 1.6 m/s,
      // so it draws level after 50 s.
      along[r] += (20.0f + 0.1f * static_cast<float>(r % 17)) * kFrame;
      const RoutePoint point = circuit->GetRoutePoint(along[r]);
      racers[r]->SetPositionAndRotation(point.position, engine::Quaternion::LookRotation(point.direction));
    }
  }

  void Frame() {
    Advance();
    world.Step(kFrame);
  }
};

void BM_RaceLogicFrame100Racers(benchmark::State& state) {
  RaceScene scene;
  for (auto _ : state) scene.Frame();
  state.SetLabel("100 racers, 40-node route");
}
BENCHMARK(BM_RaceLogicFrame100Racers)->Unit(benchmark::kMicrosecond);

}  // namespace
