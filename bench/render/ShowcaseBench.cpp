// Frame time of the showcase scene (scenery, shadows, glass, smoke, 3D text and the UI panel) per
// window size and quality level, and the heap allocations of a steady frame. Needs a display
// (xvfb-run -a -s "-screen 0 1920x1080x24") or SDL_VIDEODRIVER=offscreen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

#include "AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/window/Window.h"
#include "engine/scenes/ProjectSettings.h"
#include "engine/scenes/SceneManager.h"

namespace {

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What one part of a quality level costs: level 3 with one feature taken away.
enum Without { kNothing, kMsaa, kShadows, kSoftShadows, kAnisotropy };

void RunShowcase(benchmark::State& state, int width, int height, engine::QualitySettings quality,
                 const char* hidden = nullptr) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  engine::WindowOptions options;
  options.width = width;
  options.height = height;
  options.frameCap = 0;
  options.vsync = false;
  engine::World world;
  world.System<engine::ProjectSettings>();
  auto window = engine::Window::Create(options);
  auto& renderer = world.System<engine::Renderer>();
  renderer.AttachWindow(window.get());
  world.System<engine::Input>().SetScreenSize(renderer.screenWidth(), renderer.screenHeight());
  renderer.SetQuality(quality);
  if (!world.System<engine::SceneManager>().LoadSceneNow("Showcase")) {
    state.SkipWithError("the showcase scene did not load");
    return;
  }
  if (hidden)
    if (engine::SceneObject* part = world.Find(hidden)) part->SetActive(false);
  // Batches built, programs compiled, the particle pool full.
  for (int i = 0; i < 180; ++i) world.Step(1.0f / 60.0f);
  const std::uint64_t before = bench::AllocationCount();
  const double cpuBefore = ProcessCpuSeconds();
  bench::TraceAllocations(std::getenv("BUSGAME_TRACE_ALLOCATIONS") != nullptr);
  for (auto _ : state) world.Step(1.0f / 60.0f);
  bench::TraceAllocations(false);
  // Every thread's time, the rasteriser's included: steadier than wall time on a busy machine.
  state.counters["cpuMsPerFrame"] =
      (ProcessCpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
  const double allocations = static_cast<double>(bench::AllocationCount() - before);
  state.counters["allocsPerFrame"] = allocations / static_cast<double>(state.iterations());
  state.counters["drawCalls"] = renderer.stats().drawCalls;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(renderer.quality().name + (hidden ? std::string(" -") + hidden : std::string()) +
                 (renderer.hasGpu() ? " gl" : " null backend"));
}

void BM_ShowcaseFrame(benchmark::State& state) {
  RunShowcase(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
              engine::QualitySettings::Level(static_cast<int>(state.range(2))));
}

void BM_ShowcaseCost(benchmark::State& state) {
  engine::QualitySettings quality = engine::QualitySettings::Level(3);
  switch (state.range(0)) {
    case kMsaa:
      quality.msaaSamples = 0;
      quality.name += " -msaa";
      break;
    case kShadows:
      quality.shadows = false;
      quality.name += " -shadows";
      break;
    case kSoftShadows:
      quality.shadowKernel = 1;
      quality.name += " -soft";
      break;
    case kAnisotropy:
      quality.anisotropy = 1;
      quality.name += " -aniso";
      break;
    default:
      break;
  }
  RunShowcase(state, 1280, 720, quality);
}

// What each part of the scene costs at level 3: the frame with that root object switched off.
const char* const kParts[] = {"Terrain", "Street", "Houses", "Trees", "Props", "Smoke", "Sign", "Canvas"};

void BM_ShowcaseWithout(benchmark::State& state) {
  const char* part = kParts[state.range(0)];
  RunShowcase(state, 1280, 720, engine::QualitySettings::Level(3), part);
}

}  // namespace

BENCHMARK(BM_ShowcaseWithout)
    ->ArgName("part")
    ->DenseRange(0, 7)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ShowcaseCost)
    ->ArgName("without")
    ->DenseRange(kNothing, kAnisotropy)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ShowcaseFrame)
    ->ArgNames({"w", "h", "quality"})
    ->ArgsProduct({{1280}, {720}, {2, 3, 4}})
    ->ArgsProduct({{1920}, {1080}, {2, 3, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
