#pragma once
// One run of the game: the world, its systems and backends as the command line chose them, the
// first scene, and the loop (paced frames in a window; fixed frame times headless). It is also
// what an automation script drives.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "engine/automation/AutomationHost.h"

namespace engine {
class World;
class Window;
class ScriptRunner;
}  // namespace engine

namespace busgame {

class Application final : public engine::AutomationHost {
 public:
  explicit Application(AppOptions options);
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The whole run: checks the script (a malformed one fails before the game starts), opens the
  // log capture, starts the game, then plays until it quits or runs the script. Returns the
  // process exit status: the script's, else 0; 2 for an unknown --scene, 1 when it cannot start.
  // A window whose first scene does not load still opens, empty, with the reason in the log.
  int Run(const std::optional<std::string>& scriptText, std::ostream& out, std::ostream& diagnostics);

  // Builds the world's systems and loads the first scene (or --scene), which then runs its first
  // frame. False, with the reason logged, when the game cannot start.
  bool Start();
  // Plays until the game quits or the window closes.
  void Play();

  // ---- AutomationHost
  engine::World& world() override { return *world_; }
  bool StepFrame() override;
  bool LoadScene(const std::string& name, std::string& error) override;
  bool Screenshot(const std::string& path, std::string& error) override;
  // Through the platform layer, the way a phone's host application reaches the game.
  int DeliverHostCall(const std::string& object, const std::string& operation,
                      const std::string& argument) override;

  const AppOptions& options() const { return options_; }
  const std::string& assetsDir() const { return assetsDir_; }
  // No window and no GL. --offscreen wins over --headless: it is a headless run that renders.
  bool headless() const { return options_.headless && !options_.offscreen; }
  // Whether frames advance a fixed --frame-dt (headless and offscreen runs) or real time.
  bool fixedFrames() const { return options_.headless || options_.offscreen; }

 private:
  void InstallSystems();
  bool ended() const;
  // --scene, else the first scene of the build list; empty when there is none.
  std::string FirstScene() const;
  // Runs a freshly loaded scene's first frame, and that of any scene it loads at once. False
  // when the game ended.
  bool RunFirstFrames();

  AppOptions options_;
  std::string assetsDir_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::Window> window_;
  double lastFrameSeconds_ = 0;
  int startFailure_ = 1;  // exit status when Start fails
  bool windowFailed_ = false;
  int scenesLoaded_ = 0;  // scene switches so far
};

// The assets root a run uses: --assets, else the build's source tree or the installed one.
std::string ResolveAssetsDir(const AppOptions& options);

}  // namespace busgame
