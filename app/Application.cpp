#include "app/Application.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <random>

#include <fmt/format.h>

#include "app/AssetsRoot.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Quality.h"
#include "engine/platform/SimulatedAdService.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/window/Window.h"
#include "engine/scenes/ProjectSettings.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/UiSystem.h"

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

// The errors logged while it lives, as one line for a message ("" when none was logged).
class ErrorsLogged {
 public:
  std::string Text() const {
    std::string text;
    for (const auto& entry : capture_.entries())
      if (entry.level == engine::LogLevel::Error) text += (text.empty() ? "" : "; ") + entry.text;
    return text;
  }

 private:
  engine::LogCapture capture_;
};

}  // namespace

std::string ResolveAssetsDir(const AppOptions& options) {
  // main() has looked already and stops when nothing is found; a host of its own (a benchmark)
  // that finds nothing runs with the source tree's assets.
  const AssetsRootSearch search = FindAssetsRoot(options.assetsDir, ThisExecutablePlaces());
  return search.found() ? search.root : BUSGAME_ASSETS_DIR;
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

  // The assets root comes first: the project settings, every asset and every scene read from it.
  world.System<engine::AssetDatabase>().SetRoot(assetsDir_);
  const std::filesystem::path projectFile = std::filesystem::path(assetsDir_) / "project.json";
  if (!std::filesystem::is_regular_file(projectFile))
    engine::Log::Error("there is no project.json in the assets root {}: running with the engine defaults",
                       assetsDir_);
  world.System<engine::ProjectSettings>();
  // The physics world registers the physic-material and terrain loaders; scenes that name them
  // can only load once it exists.
  world.System<engine::PhysicsWorld>();
  world.System<engine::SceneManager>().AddSceneLoadedListener([this](engine::Scene&) { ++scenesLoaded_; });

  world.System<engine::Prefs>().Open(options_.prefsPath.empty() ? engine::PrefStore::DefaultPath()
                                                                : options_.prefsPath);

  auto& input = world.System<engine::Input>();
  input.LoadMapFromProjectFile(projectFile.string());
  if (options_.touch) input.set_touchSupported(true);

  // Headless and offscreen runs keep the silent backend, which still advances play positions.
  auto& audio = world.System<engine::AudioSystem>();
  if (!fixedFrames() && !audio.StartDevice())
    engine::Log::Warning("no sound device could be opened: the game runs silent");

  auto& renderer = world.System<engine::Renderer>();
  world.set_drawsScenes(!headless());
  if (!headless()) {
    engine::WindowOptions windowOptions;
    // The name the menu, the launcher and the task bar show.
    windowOptions.title = "City Bus Rush";
    windowOptions.width = options_.width;
    windowOptions.height = options_.height;
    windowOptions.fullscreen = options_.fullscreen;
    windowOptions.mode = options_.offscreen ? engine::WindowMode::Offscreen : engine::WindowMode::Windowed;
    // Nobody watches an offscreen run: it renders as fast as it can (screenshots, measurements).
    if (options_.offscreen) windowOptions.frameCap = 0;
    window_ = engine::Window::Create(windowOptions);
    window_->SetEventListener([&input](const SDL_Event& event) { input.HandleSdlEvent(event); });
    renderer.AttachWindow(window_.get());
    input.SetScreenSize(renderer.screenWidth(), renderer.screenHeight());
  } else {
    renderer.SetScreenSize(options_.width, options_.height);
    input.SetScreenSize(options_.width, options_.height);
  }
  // The quality level starts at the project's default; --quality overrides it.
  auto& quality = world.System<engine::Quality>();
  if (options_.quality) quality.SetLevel(*options_.quality);
  // The UI pass also carries the F1 developer overlay, which every scene should have.
  world.System<engine::UiSystem>();

  // The desktop has no ad network unless the run asks for the simulated one, and no host
  // application. Links open in the browser only when a player is there to see them.
  auto& platform = world.System<engine::Platform>();
  if (options_.ads == AdsMode::Simulated)
    platform.UseAdService(std::make_unique<engine::SimulatedAdService>(&world));
  if (!fixedFrames()) platform.UseLinkOpener(std::make_unique<engine::DesktopLinkOpener>());
}

std::string Application::FirstScene() const {
  if (!options_.scene.empty()) return options_.scene;
  const auto& buildList = world_->System<engine::ProjectSettings>().buildList();
  return buildList.empty() ? std::string() : buildList.front();
}

bool Application::Start() {
  InstallSystems();
  if (window_ && !window_->hasGl() && !options_.offscreen) {
    // Nothing could be seen or closed: better to say so than to run blind.
    engine::Log::Error(
        "cannot start: no window could be opened (is there a display? --headless runs without one)");
    windowFailed_ = true;
    return false;
  }
  const std::string first = FirstScene();
  // The levels come from project.json, so this part of --quality is checked once it is read.
  if (const int levels = world_->System<engine::Quality>().levelCount(); options_.quality >= levels) {
    engine::Log::Error("invalid value '{}' for option '--quality' (expected 0 to {}, a quality level of {})",
                       *options_.quality, levels - 1,
                       (std::filesystem::path(assetsDir_) / "project.json").string());
    startFailure_ = 2;
    return false;
  }
  if (first.empty()) {
    // A refused file lists no scenes because none of it was taken, not because its list is empty.
    const std::string project = (std::filesystem::path(assetsDir_) / "project.json").string();
    if (world_->System<engine::ProjectSettings>().refused())
      engine::Log::Error("cannot start: {} could not be used (see the error before this one)", project);
    else
      engine::Log::Error("cannot start: the build list of {} names no scene", project);
    startFailure_ = 1;
    return false;
  }
  std::string error;
  {
    ErrorsLogged errors;
    if (!world_->System<engine::SceneManager>().LoadSceneNow(first)) {
      error = errors.Text();
      // A --scene that names no scene file is a usage error; a broken scene is the game's.
      const bool exists =
          world_->System<engine::AssetDatabase>().FindFile("scenes/" + first, {".scene.json"}).has_value();
      startFailure_ = !options_.scene.empty() && !exists ? 2 : 1;
    }
  }
  if (!error.empty() || world_->activeScene().name() != first) {
    engine::Log::Error("cannot start with scene '{}' of the assets root {}{}{}", first, assetsDir_,
                       error.empty() ? "" : ": ", error);
    return false;
  }
  RunFirstFrames();
  return true;
}

bool Application::RunFirstFrames() {
  // A scene that loads another as it starts (a start-up scene that opens the menu) hands over at
  // the end of its first frame: the run goes on until the last of them has had its first frame.
  constexpr int kChainedLoads = 8;
  for (int i = 0; i < kChainedLoads; ++i) {
    const int loads = scenesLoaded_;
    if (!StepFrame()) return false;
    if (scenesLoaded_ == loads) return true;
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
  // As the game loads: the switch happens at the end of a frame, then the scene runs its first one.
  auto& scenes = world_->System<engine::SceneManager>();
  bool loaded = false;
  const int listener = scenes.AddSceneLoadedListener([&](engine::Scene& scene) {
    if (scene.name() == name) loaded = true;
  });
  ErrorsLogged errors;
  scenes.LoadSceneByPath(name);
  const bool running = StepFrame();
  scenes.RemoveSceneLoadedListener(listener);
  if (!loaded) {
    const std::string why = errors.Text();
    error = fmt::format("scene '{}' could not be loaded{}{}", name, why.empty() ? "" : ": ", why);
    return false;
  }
  if (!running || !RunFirstFrames()) {
    error = fmt::format("the game ended while scene '{}' was loading", name);
    return false;
  }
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

int Application::DeliverHostCall(const std::string& object, const std::string& operation,
                                 const std::string& argument) {
  return engine::SendHostMessage(*world_, object, operation, argument);
}

void Application::Play() {
  while (StepFrame()) {
  }
}

int Application::Run(const std::optional<std::string>& scriptText, std::ostream& out,
                     std::ostream& diagnostics) {
  engine::ParsedScript script;
  std::optional<engine::ScriptRunner> runner;
  if (scriptText) {
    script = engine::ParseScript(*scriptText);
    runner.emplace(*this, out, diagnostics);
    if (script.error) return runner->Run(script);
  }
  if (!Start()) {
    // A window still opens, empty, so that the player sees the game run and the log says why.
    if (!runner && !fixedFrames() && !windowFailed_ && startFailure_ != 2 && !FirstScene().empty()) {
      Play();
      return 0;
    }
    return startFailure_;
  }
  if (!runner) {
    Play();
    return 0;
  }
  const bool screenshots = std::ranges::any_of(
      script.commands, [](const engine::ScriptCommand& c) { return c.verb == engine::ScriptVerb::Screenshot; });
  world_->System<engine::Renderer>().set_keepFrames(screenshots);
  return runner->Run(script);
}

}  // namespace busgame
