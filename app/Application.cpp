#include "app/Application.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <random>

#include "engine/automation/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/window/Window.h"

#ifndef BUSGAME_ASSETS_DIR
#define BUSGAME_ASSETS_DIR "assets"
#endif

namespace busgame {
namespace {

double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A paced frame that took much longer (a breakpoint, a dragged window) still advances only this much.
constexpr double kLongestRealFrame = 0.25;

}  // namespace

std::string ResolveAssetsDir(const AppOptions& options) {
  if (!options.assetsDir.empty()) return options.assetsDir;
  // An installed game keeps its assets beside the executable's share folder; a build runs from
  // the source tree's.
  if (const char* env = std::getenv("BUSGAME_ASSETS"); env && *env) return env;
  return BUSGAME_ASSETS_DIR;
}

Application::Application(AppOptions options) : options_(std::move(options)) {
  assetsDir_ = ResolveAssetsDir(options_);
  if (fixedFrames()) {
    // No sound device in a headless run, whatever the machine has; and the log stays on the
    // warnings so that a script's own output reads cleanly.
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (options_.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  }
  world_ = std::make_unique<engine::World>();
}

Application::~Application() {
  // The world's systems may still hold the window's GL context: they go first.
  world_.reset();
  window_.reset();
}

void Application::InstallSystems() {
  engine::World& world = *world_;
  if (options_.seed) {
    world.random().Seed(*options_.seed);
  } else if (!fixedFrames()) {
    world.random().Seed(std::random_device{}());
  }

  world.System<engine::Prefs>().Open(options_.prefsPath.empty() ? engine::PrefStore::DefaultPath()
                                                                 : options_.prefsPath);

  auto& input = world.System<engine::Input>();
  input.LoadMapFromProjectFile((std::filesystem::path(assetsDir_) / "project.json").string());
  if (options_.touch) input.set_touchSupported(true);

  auto& renderer = world.System<engine::Renderer>();
  if (!options_.headless) {
    engine::WindowOptions windowOptions;
    windowOptions.width = options_.width;
    windowOptions.height = options_.height;
    windowOptions.fullscreen = options_.fullscreen;
    windowOptions.mode = options_.offscreen ? engine::WindowMode::Offscreen : engine::WindowMode::Windowed;
    window_ = engine::Window::Create(windowOptions);
    window_->SetEventListener([&input](const SDL_Event& event) { input.HandleSdlEvent(event); });
    renderer.AttachWindow(window_.get());
    input.SetScreenSize(renderer.screenWidth(), renderer.screenHeight());
  } else {
    renderer.SetScreenSize(options_.width, options_.height);
    input.SetScreenSize(options_.width, options_.height);
  }
  if (options_.quality) renderer.SetQuality(engine::QualitySettings::Level(*options_.quality));
}

bool Application::Start() {
  InstallSystems();
  std::string error;
  // SEAM(scenes): the first scene of the build list comes from engine/scenes once it lands.
  const std::string first = options_.scene.empty() ? std::string("Main") : options_.scene;
  if (!LoadScene(first, error)) {
    engine::Log::Error("cannot start: {}", error);
    return false;
  }
  return true;
}

bool Application::ended() const {
  return world_->quitRequested() || (window_ && window_->quitRequested());
}

bool Application::StepFrame() {
  if (ended()) return false;
  float dt = options_.frameDt;
  if (!fixedFrames()) {
    const double now = NowSeconds();
    dt = lastFrameSeconds_ == 0 ? options_.frameDt
                                : static_cast<float>(std::min(now - lastFrameSeconds_, kLongestRealFrame));
    lastFrameSeconds_ = now;
  }
  world_->Step(dt);
  return !ended();
}

bool Application::LoadScene(const std::string& name, std::string& error) {
  // SEAM(scenes): replaced by the scene manager's load of the named build-list scene.
  engine::World& world = *world_;
  engine::Scene& scene = world.CreateScene(name);
  world.SetActiveScene(scene);
  (void)error;
  StepFrame();
  return true;
}

bool Application::Screenshot(const std::string& path, std::string& error) {
  auto& renderer = world_->System<engine::Renderer>();
  if (!renderer.hasGpu()) {
    error = "screenshots need OpenGL: run windowed or with --offscreen (this run has no GPU)";
    return false;
  }
  if (!renderer.Screenshot(path)) {
    error = "the screenshot could not be written to " + path;
    return false;
  }
  return true;
}

void Application::Play() {
  while (StepFrame()) {
  }
}

int Application::Run(const std::optional<std::string>& scriptText, std::ostream& out, std::ostream& diagnostics) {
  engine::ParsedScript script;
  std::optional<engine::ScriptRunner> runner;
  if (scriptText) {
    script = engine::ParseScript(*scriptText);
    runner.emplace(*this, out, diagnostics);
    if (script.error) return runner->Run(script);
  }
  if (!Start()) return startFailure_;
  if (!runner) {
    Play();
    return 0;
  }
  return runner->Run(script);
}

}  // namespace busgame
