// The reflection paths that run every frame: an automation `get` through a record and a list, and
// a delayed call by operation name (Invoke, InvokeRepeating, UI bindings).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Operations.h"
#include "engine/core/World.h"
#include "engine/reflect/MemberPath.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/RegisterTypes.h"

namespace reflectbench {

struct Rank {
  float raceCompletion = 0;
  int position = 0;
};

class Ranking : public engine::Behaviour {
 public:
  std::vector<Rank> racerRanks = std::vector<Rank>(8);
  int calls = 0;
  void SetCarRank() { ++calls; }
};

}  // namespace reflectbench

BUSGAME_REFLECT_RECORD(reflectbench::Rank) {
  type.Field("raceCompletion", &reflectbench::Rank::raceCompletion)
      .Field("position", &reflectbench::Rank::position);
}

BUSGAME_REFLECT(reflectbench::Ranking) {
  type.Base<engine::Behaviour>()
      .Field("racerRanks", &reflectbench::Ranking::racerRanks)
      .Operation("SetCarRank", &reflectbench::Ranking::SetCarRank);
}

// This binary's own types, registered before main() runs (an object of the binary is always linked).
namespace {
[[maybe_unused]] const bool registered =
    (engine::RegisterTypes<reflectbench::Rank, reflectbench::Ranking>(), true);
}  // namespace

namespace {

void BM_GetMemberThroughListAndRecord(benchmark::State& state) {
  engine::World world;
  auto& ranking = world.CreateObject("Race").AddComponent<reflectbench::Ranking>();
  ranking.racerRanks[3].raceCompletion = 0.5f;
  for (auto _ : state) benchmark::DoNotOptimize(engine::GetMember(ranking, "racerRanks[3].raceCompletion"));
}
BENCHMARK(BM_GetMemberThroughListAndRecord);

void BM_CallOperationByName(benchmark::State& state) {
  engine::World world;
  auto& ranking = world.CreateObject("Race").AddComponent<reflectbench::Ranking>();
  for (auto _ : state) benchmark::DoNotOptimize(engine::CallOperation(ranking, "SetCarRank"));
}
BENCHMARK(BM_CallOperationByName);

}  // namespace
