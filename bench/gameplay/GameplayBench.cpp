// The Gameplay scene run headless as the game runs it (app_core, fixed 1/60 s frames), with six
// buses racing level 1: five AI rivals and the player's bus handed to the AI driver. Each
// iteration plays one simulated second of the race. The counter "sim_per_wall" is simulated
// (scaled) seconds per wall-clock second; "buses" is the number of racers on the road.
#include <benchmark/benchmark.h>

#include <string>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "bus/GameManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"

namespace {

constexpr int kFramesPerIteration = 60;

// Steps frames until the condition holds; false when it did not within the frame budget.
template <class Condition>
bool StepUntil(busgame::Application& app, Condition condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    if (!app.StepFrame()) return false;
  }
  return condition();
}

void BM_GameplayRace(benchmark::State& state) {
  const int opponents = static_cast<int>(state.range(0));
  busgame::AppOptions options;
  options.headless = true;
  options.prefsPath = ":memory:";
  options.scene = "Gameplay";
  options.seed = 1;
  busgame::Application app(options);
  if (!app.Start()) {
    state.SkipWithError("the Gameplay scene did not start");
    return;
  }
  engine::World& world = app.world();
  // The race reads its number of racers from the preferences as the scene loads: set it, then
  // load the scene again as a race started from the menu would.
  world.System<engine::Prefs>().store().SetInt("Opponents", opponents);
  std::string error;
  if (!app.LoadScene("Gameplay", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The objective panel holds game time until its start button.
  StepUntil(
      app, [&] { return world.time().timeScale() == 0; }, 300);
  auto* game = world.FindObjectOfType<GameManager>();
  auto* player = world.FindWithTag("Player");
  auto* playerStats = player ? player->GetComponent<Kestrel::Statistics>() : nullptr;
  if (!game || !playerStats) {
    state.SkipWithError("the scene has no GameManager or no player bus");
    return;
  }
  game->StartRace();
  playerStats->AIMode();
  auto* race = world.FindObjectOfType<Kestrel::RaceManager>();
  if (!race || !StepUntil(
                   app, [&] { return race->raceStarted; }, 60 * 15)) {
    state.SkipWithError("the race did not start");
    return;
  }

  const double simulatedAtStart = world.time().time();
  for (auto _ : state) {
    for (int i = 0; i < kFramesPerIteration; ++i) {
      if (!app.StepFrame()) {
        state.SkipWithError("the game quit during the race");
        return;
      }
    }
  }
  const double simulated = world.time().time() - simulatedAtStart;
  state.counters["sim_per_wall"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["buses"] = static_cast<double>(world.FindObjectsOfType<Kestrel::Statistics>().size());
  state.counters["race_seconds"] = simulated;
}
// The first two minutes of the race from the green light (most of the lap, the grid's crowded
// start included); 5 opponents is the six-bus race, 3 the level as shipped.
BENCHMARK(BM_GameplayRace)->Arg(5)->Arg(3)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
