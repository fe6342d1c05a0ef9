// Frame time of the showcase scene (scenery, shadows, glass, smoke, 3D text and the UI panel) per
// window size and quality level, and the heap allocations of a steady frame. Needs a display
// (xvfb-run -a -s "-screen 0 1920x1080x24") or SDL_VIDEODRIVER=offscreen.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/window/Window.h"
#include "engine/scenes/ProjectSettings.h"
#include "engine/scenes/SceneManager.h"

namespace {

void BM_ShowcaseFrame(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  engine::WindowOptions options;
  options.width = static_cast<int>(state.range(0));
  options.height = static_cast<int>(state.range(1));
  options.frameCap = 0;
  options.vsync = false;
  engine::World world;
  world.System<engine::ProjectSettings>();
  auto window = engine::Window::Create(options);
  auto& renderer = world.System<engine::Renderer>();
  renderer.AttachWindow(window.get());
  world.System<engine::Input>().SetScreenSize(renderer.screenWidth(), renderer.screenHeight());
  renderer.SetQuality(engine::QualitySettings::Level(static_cast<int>(state.range(2))));
  if (!world.System<engine::SceneManager>().LoadSceneNow("Showcase")) {
    state.SkipWithError("the showcase scene did not load");
    return;
  }
  // Batches built, programs compiled, the particle pool full.
  for (int i = 0; i < 180; ++i) world.Step(1.0f / 60.0f);
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) world.Step(1.0f / 60.0f);
  const double allocations = static_cast<double>(bench::AllocationCount() - before);
  state.counters["allocsPerFrame"] = allocations / static_cast<double>(state.iterations());
  state.counters["drawCalls"] = renderer.stats().drawCalls;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(renderer.quality().name + (renderer.hasGpu() ? " gl" : " null backend"));
}

}  // namespace

BENCHMARK(BM_ShowcaseFrame)
    ->ArgNames({"w", "h", "quality"})
    ->ArgsProduct({{1280}, {720}, {2, 3, 4}})
    ->ArgsProduct({{1920}, {1080}, {2, 3, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
