// Opens a window (or an offscreen surface) on the demo street and runs it, to look at.
//   render_sample [--offscreen] [--frames N] [--quality 0..5] [--screenshot FILE.png]
//                 [--width W] [--height H]
// With --screenshot, the frame after N frames (default 60) is saved and the program ends.
#include <cstdlib>
#include <cstring>
#include <string>

#include "DemoScene.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/window/Window.h"

int main(int argc, char** argv) {
  engine::WindowOptions options;
  options.title = "Render sample";
  int frames = -1, quality = 3;
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--offscreen") options.mode = engine::WindowMode::Offscreen;
    else if (a == "--frames") frames = std::atoi(value().c_str());
    else if (a == "--quality") quality = std::atoi(value().c_str());
    else if (a == "--screenshot") screenshot = value();
    else if (a == "--width") options.width = std::atoi(value().c_str());
    else if (a == "--height") options.height = std::atoi(value().c_str());
    else if (a == "--fullscreen") options.fullscreen = true;
  }
  if (!screenshot.empty() && frames < 0) frames = 60;

  engine::World world;
  auto window = engine::Window::Create(options);
  auto& renderer = world.System<engine::Renderer>();
  renderer.AttachWindow(window.get());
  renderer.set_keepFrames(!screenshot.empty());
  renderer.SetQuality(engine::QualitySettings::Level(quality));
  demo::DemoScene scene = demo::BuildDemoScene(world);

  for (int frame = 0; (frames < 0 || frame < frames) && !world.quitRequested(); ++frame) {
    demo::AnimateDemoScene(scene, world.time().time());
    world.Step(1.0f / 60.0f);
  }
  if (!screenshot.empty() && !renderer.Screenshot(screenshot)) return 1;
  engine::Log::Info("last frame: {} cameras, {} draw calls, {} static batches",
                    renderer.stats().cameras, renderer.stats().drawCalls, renderer.stats().staticBatches);
  return 0;
}
