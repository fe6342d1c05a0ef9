// One frame of a populated world, and a lookup by type.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

using namespace engine;

class Spinner : public Behaviour {
 public:
  float angle = 0;
  void OnUpdate() override { angle += world().time().deltaTime() * 90.0f; }
};
class Mover : public Behaviour {
 public:
  void OnUpdate() override {
    Vector3 p = transform().localPosition();
    p.x += 0.001f;
    transform().set_localPosition(p);
  }
};
class Passive : public Behaviour {};
class Marker : public Behaviour {};
class Data : public Behaviour {
 public:
  int value = 0;
};

// 1,000 objects with five components each, two of which update every frame.
void BM_FrameOf1000Objects(benchmark::State& state) {
  World world;
  for (int i = 0; i < 1000; ++i) {
    SceneObject& o = world.CreateObject("Object");
    o.AddComponent<Spinner>();
    o.AddComponent<Mover>();
    o.AddComponent<Passive>();
    o.AddComponent<Marker>();
    o.AddComponent<Data>();
  }
  world.Step(1.0f / 60.0f);
  for (auto _ : state) world.Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kMicrosecond);

// All 100 instances of one type among 1,000 objects of several types.
void BM_FindAll100OfAType(benchmark::State& state) {
  World world;
  for (int i = 0; i < 1000; ++i) {
    SceneObject& o = world.CreateObject("Object");
    o.AddComponent<Passive>();
    o.AddComponent<Data>();
    if (i % 10 == 0) o.AddComponent<Marker>();
  }
  for (auto _ : state) {
    auto found = world.FindObjectsOfType<Marker>();
    benchmark::DoNotOptimize(found.data());
  }
}
BENCHMARK(BM_FindAll100OfAType)->Unit(benchmark::kMicrosecond);

}  // namespace
