/*
 * Replaces the active scene with another one. LoadScene and LoadSceneByPath queue the work for the
 * end of the frame, LoadSceneNow does it on the spot, and LoadSceneAsync parks an entry in loads_
 * that EndFrame moves through its stages. All routes meet in Switch, which builds the new scene,
 * makes it active, unloads the old one and calls the listeners. The build list belongs to
 * ProjectSettings and is asked each time. LoadSceneByPath and LoadSceneNow skip that check.
 */
#include "engine/scenes/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scenes/ProjectSettings.h"
#include "engine/scenes/SceneFile.h"

namespace engine {
namespace {
// Frames a background load spends before it switches: progress 0.3, 0.6, 0.9, then done.
constexpr int kAsyncStages = 3;
}  // namespace

SceneManager::SceneManager(World& world) : world_(world) {}

int SceneManager::sceneCountInBuildSettings() const {
  return static_cast<int>(buildList().size());
}
const std::vector<std::string>& SceneManager::buildList() const {
  return world_.System<ProjectSettings>().buildList();
}
const std::string& SceneManager::activeSceneName() const {
  return world_.activeScene().name();
}
int SceneManager::activeSceneBuildIndex() const {
  return world_.activeScene().buildIndex;
}

bool SceneManager::Known(std::string_view name, const char* what) const {
  if (world_.System<ProjectSettings>().BuildIndexOf(name) >= 0) return true;
  Log::Error("{}: scene '{}' is not in the build list", what, name);
  return false;
}

void SceneManager::LoadScene(std::string_view name) {
  if (!Known(name, "LoadScene")) return;
  // The name is copied into the lambda because the caller's view may not outlive this call. Only
  // the build list is checked here; a missing or broken file shows up when the switch runs.
  world_.AtEndOfFrame([this, scene = std::string(name)] { Switch(scene, nullptr); });
}

void SceneManager::LoadScene(int buildIndex) {
  const auto& list = buildList();
  // The size is cast to int so that a negative index compares as negative. With three scenes, 0 to
  // 2 pass.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
    Log::Error("LoadScene: build index {} is out of range (the build list has {} scenes)", buildIndex,
               list.size());
    return;
  }
  LoadScene(list[static_cast<std::size_t>(buildIndex)]);
}

void SceneManager::LoadSceneByPath(std::string_view name) {
  world_.AtEndOfFrame([this, scene = std::string(name)] { Switch(scene, nullptr); });
}

bool SceneManager::LoadSceneNow(std::string_view name) {
  return Switch(std::string(name), nullptr);
}

// The operation is shared between the caller and loads_, so the caller can poll it while EndFrame
// updates it. An unknown name still returns an operation, already done and failed, so a polling
// loop ends.
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto operation = std::make_shared<SceneLoadOperation>();
  operation->scene = std::string(name);
  if (!Known(name, "LoadSceneAsync")) {
    operation->isDone = true;
    operation->failed = true;
    return operation;
  }
  loads_.push_back(AsyncLoad{operation, 0, std::nullopt});
  return operation;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  const auto& list = buildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
    Log::Error("LoadSceneAsync: build index {} is out of range", buildIndex);
    auto operation = std::make_shared<SceneLoadOperation>();
    operation->isDone = operation->failed = true;
    return operation;
  }
  return LoadSceneAsync(list[static_cast<std::size_t>(buildIndex)]);
}

void SceneManager::EndFrame() {
  // Loads advance one stage a frame; the first one ready switches, and the rest keep waiting.
  for (std::size_t i = 0; i < loads_.size();) {
    AsyncLoad& load = loads_[i];
    SceneLoadOperation& op = *load.operation;
    if (load.stage == 0) {
      load.file = ReadSceneFile(world_, op.scene);
      // The erased entry's slot now holds the next load, so `i` stays where it is.
      if (!load.file) {
        op.isDone = op.failed = true;
        loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
    }
    // Three passes raise the stage to 3 and the fourth falls through, so a load switches in its
    // fourth EndFrame at the earliest.
    if (load.stage < kAsyncStages) {
      ++load.stage;
      op.progress = 0.9f * static_cast<float>(load.stage) / kAsyncStages;
      ++i;
      continue;
    }
    if (!op.allowSceneActivation) {
      ++i;
      continue;
    }
    // The operation and file are taken out and the entry erased before Switch, because a
    // scene-loaded listener may start another async load and reallocate loads_, leaving `load` and
    // `op` dangling.
    auto operation = load.operation;
    auto file = std::move(load.file);
    loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
    const bool ok = Switch(operation->scene, &*file);
    operation->failed = !ok;
    if (ok) operation->progress = 1.0f;
    // Set after Switch returns, so listeners of this load still see isDone as false. After a
    // failure progress stays at 0.9.
    operation->isDone = true;
    break;  // the scene changed: later loads continue next frame
  }
}

bool SceneManager::Switch(const std::string& name, const nlohmann::json* preloaded) {
  // Declared outside the `if` because `preloaded` may point into it until the build is over.
  std::optional<nlohmann::json> read;
  if (!preloaded) {
    read = ReadSceneFile(world_, name);
    if (!read) return false;
    preloaded = &*read;
  }
  Scene* loaded = nullptr;
  {
    // The new scene's creation hooks wait until the old scene is gone and the new one is active.
    World::ActivationBatch batch(world_);
    // Taken before SetActiveScene, after which activeScene() would give the new scene.
    Scene& old = world_.activeScene();
    loaded = BuildScene(world_, name, *preloaded, &old);
    if (!loaded) return false;
    loaded->buildIndex = world_.System<ProjectSettings>().BuildIndexOf(name);
    world_.SetActiveScene(*loaded);
    world_.UnloadScene(old);
  }
  Log::Info("scene '{}' loaded", name);
  // Listeners may add or remove listeners.
  auto listeners = listeners_;
  for (auto& [id, listener] : listeners) listener(*loaded);
  return true;
}

int SceneManager::AddSceneLoadedListener(Listener listener) {
  // Ids count up from 1 and are not reused after a removal, so a stale id cannot remove a later
  // listener.
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
