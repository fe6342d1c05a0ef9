#pragma once
// Loading scenes. LoadScene switches at the end of the frame: every object of the active scene
// is destroyed (objects moved to the survive-loads set stay), the new scene is built and made
// active, its creation hooks run, then the scene-loaded listeners. LoadSceneAsync reads the
// file in the background of a few frames, reporting progress from 0 up to 0.9, then switches.
// A scene that fails to load leaves the current one in place (one error is logged).
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class World;
class Scene;

// A background scene load, polled by game code ("progress", "isDone").
struct SceneLoadOperation {
  std::string scene;
  float progress = 0;
  bool isDone = false;
  bool failed = false;
  // When false the load waits at 0.9 until it is set again.
  bool allowSceneActivation = true;
};

class SceneManager final : public WorldSystem {
 public:
  explicit SceneManager(World& world);

  // Scenes of the build list (project settings).
  int sceneCountInBuildSettings() const;
  const std::vector<std::string>& buildList() const;
  // The active scene's name and build index (-1 when it was loaded by path or made in code).
  const std::string& activeSceneName() const;
  int activeSceneBuildIndex() const;

  // At the end of this frame. Names must be in the build list (else one error and no switch).
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  // Any scene under scenes/, in the build list or not (automation's `load SCENE`).
  void LoadSceneByPath(std::string_view name);
  // Switches at once, outside the frame (start-up, tests, tools). False when the scene failed.
  bool LoadSceneNow(std::string_view name);

  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);

  using Listener = std::function<void(Scene&)>;
  int AddSceneLoadedListener(Listener listener);
  void RemoveSceneLoadedListener(int id);

  void EndFrame() override;

 private:
  struct AsyncLoad {
    std::shared_ptr<SceneLoadOperation> operation;
    int stage = 0;
    std::optional<nlohmann::json> file;
  };
  bool Switch(const std::string& name, const nlohmann::json* preloaded);
  bool Known(std::string_view name, const char* what) const;

  World& world_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextListener_ = 1;
  std::vector<AsyncLoad> loads_;
};

}  // namespace engine
