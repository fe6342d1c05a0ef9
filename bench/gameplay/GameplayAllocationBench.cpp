// Heap allocations of a steady headless race frame (not a timing): the Gameplay scene races level 1
// with every bus under the AI driver; after a warm-up (the grid's start, the first contacts, every
// buffer grown to its size) each frame should allocate nothing. The counter "allocsPerFrame" is the
// count over the measured frames; when it is not 0 the benchmark says so on standard error. With
// BUSGAME_TRACE_ALLOCATIONS set, every counted allocation prints its call stack.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "../render/AllocationCounter.h"
#include "HeadlessRace.h"

namespace {

constexpr int kWarmupFrames = 60 * 20;
constexpr int kMeasuredFrames = 60 * 20;

void BM_SteadyRaceFrameAllocations(benchmark::State& state) {
  bench::HeadlessRace race(static_cast<int>(state.range(0)));
  if (!race.error().empty() || !race.Run(kWarmupFrames)) {
    state.SkipWithError(race.error().empty() ? "the game quit during the warm-up" : race.error().c_str());
    return;
  }
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = bench::AllocationCount();
    bench::TraceAllocations(std::getenv("BUSGAME_TRACE_ALLOCATIONS") != nullptr);
    const bool ran = race.Run(kMeasuredFrames);
    bench::TraceAllocations(false);
    allocations += bench::AllocationCount() - before;
    if (!ran) {
      state.SkipWithError("the game quit during the race");
      return;
    }
  }
  const double frames = static_cast<double>(kMeasuredFrames) * static_cast<double>(state.iterations());
  state.counters["allocsPerFrame"] = static_cast<double>(allocations) / frames;
  state.counters["buses"] = static_cast<double>(race.racers());
  if (allocations != 0)
    std::fprintf(stderr,
                 "\n*** STEADY FRAMES ALLOCATE: %llu heap allocations in %.0f headless race frames with %d "
                 "buses (%.2f per frame); expected 0. Run with BUSGAME_TRACE_ALLOCATIONS=1 for their call "
                 "stacks. ***\n\n",
                 static_cast<unsigned long long>(allocations), frames, race.racers(),
                 static_cast<double>(allocations) / frames);
}
// 3 opponents is the level as shipped, 5 the full six-bus grid.
BENCHMARK(BM_SteadyRaceFrameAllocations)->Arg(3)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
