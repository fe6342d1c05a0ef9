// The Gameplay scene run headless as the game runs it (app_core, fixed 1/60 s frames), with six
// buses racing level 1: five AI rivals and the player's bus handed to the AI driver. Each
// iteration plays one simulated second of the race. The counter "sim_per_wall" is simulated
// (scaled) seconds per wall-clock second; "buses" is the number of racers on the road.
#include <benchmark/benchmark.h>

#include "HeadlessRace.h"
#include "engine/core/World.h"

namespace {

constexpr int kFramesPerIteration = 60;

void BM_GameplayRace(benchmark::State& state) {
  bench::HeadlessRace race(static_cast<int>(state.range(0)));
  if (!race.error().empty()) {
    state.SkipWithError(race.error().c_str());
    return;
  }
  engine::World& world = race.app().world();
  const double simulatedAtStart = world.time().time();
  for (auto _ : state) {
    if (!race.Run(kFramesPerIteration)) {
      state.SkipWithError("the game quit during the race");
      return;
    }
  }
  const double simulated = world.time().time() - simulatedAtStart;
  state.counters["sim_per_wall"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["buses"] = static_cast<double>(race.racers());
  state.counters["race_seconds"] = simulated;
}
// The first two minutes of the race from the green light (most of the lap, the grid's crowded
// start included); 5 opponents is the six-bus race, 3 the level as shipped.
BENCHMARK(BM_GameplayRace)->Arg(5)->Arg(3)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
