// Buses driving laps of a wide circle on flat ground, their car controllers fed constant inputs:
// what the vehicle package and its wheels cost per simulated second. The counter
// "sim_per_wall" is simulated seconds per wall-clock second.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "tests/support/BusRig.h"

namespace {

void BM_BusesDriving(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::World world;
  bustest::Ground(world, 800.0f, 200.0f);
  std::vector<std::unique_ptr<bustest::Bus>> buses;
  for (int i = 0; i < count; ++i) {
    buses.push_back(std::make_unique<bustest::Bus>(world, engine::Vector3{i * 6.0f - 15.0f, 0.1f, 0.0f}));
    auto* car = buses.back()->car;
    car->externalController = true;
    car->gasInput = 0.7f;
    car->steerInput = 0.3f;
  }
  bustest::RunFor(world, 2.0f);
  const float frame = 1.0f / 60.0f;
  double simulated = 0;
  for (auto _ : state) {
    world.Step(frame);
    simulated += frame;
  }
  state.counters["sim_per_wall"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BusesDriving)->Arg(1)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace
