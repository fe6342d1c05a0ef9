// Frame time of the demo street (about 300 static boxes and 20 moving ones) at 1280x720, per
// quality level. Needs a display (run under xvfb-run) or SDL_VIDEODRIVER=offscreen; without
// GL it measures the CPU side only and says so in the label.
#include <benchmark/benchmark.h>

#include "DemoScene.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/window/Window.h"

namespace {

void BM_StreetFrame(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  engine::WindowOptions options;
  options.frameCap = 0;
  options.vsync = false;
  engine::World world;
  auto window = engine::Window::Create(options);
  auto& renderer = world.System<engine::Renderer>();
  renderer.AttachWindow(window.get());
  renderer.SetQuality(engine::QualitySettings::Level(static_cast<int>(state.range(0))));
  demo::DemoScene scene = demo::BuildDemoScene(world, 300, 20);
  for (int i = 0; i < 5; ++i) world.Step(1.0f / 60.0f);  // batches built, programs compiled
  float t = 0;
  for (auto _ : state) {
    demo::AnimateDemoScene(scene, t += 1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
  }
  state.counters["drawCalls"] = renderer.stats().drawCalls;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(renderer.quality().name + (renderer.hasGpu() ? " gl" : " null backend"));
}

}  // namespace

BENCHMARK(BM_StreetFrame)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
