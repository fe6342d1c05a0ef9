#pragma once
// The world: every scene, object, clock and subsystem of one run. Tests make a fresh one each.
//
// One frame (Step):
//   1. pending OnStart hooks
//   2. fixed physics steps owed by scaled time: OnPhysicsStep of all, then each system's FixedStep
//      (simulation, trigger and collision hooks)
//   3. input (systems' PollInput)
//   4. OnUpdate (pending OnStarts first, for objects made during the physics steps)
//   5. routines and delayed calls that are due
//   6. OnLateUpdate
//   7. rendering (systems' Render)
//   8. end of frame: queued destruction, then end-of-frame actions (scene switches), then EndFrame
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Hooks.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeIndex.h"
#include "engine/core/WorldSystem.h"
#include "engine/routines/RoutineScheduler.h"

namespace engine {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  RoutineScheduler& routines() { return routines_; }
  Layers& layers() { return layers_; }
  Tags& tags() { return tags_; }
  const std::shared_ptr<ObjectRegistry>& registry() const { return registry_; }
  // Bumped whenever a watched transform moves (Transform::WatchPose: those with colliders and
  // bodies) or an object changes layer, so that systems (physics queries) can tell in one
  // comparison that nothing needs picking up.
  std::uint64_t sceneChanges() const { return sceneChanges_; }
  void NoteSceneChange() { ++sceneChanges_; }
  // Bumped whenever an object changes parent, gains or loses a component or is destroyed: what a
  // component found by walking up its object's ancestors (a wheel's body, the body a collider
  // belongs to) stands while this does, so systems need not ask again in frames where it did not.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  void NoteHierarchyChange() { ++hierarchyVersion_; }
  // Bumped whenever an object is given a layer: collision filters follow layers, and need no
  // look at every body while this and the layer table stand.
  std::uint64_t layerChanges() const { return layerChanges_; }
  // A behaviour with nothing to do (an idle particle system) leaves the frame's update walk
  // until it has work again, keeping its place in the order; the walk passes it without
  // touching it.
  void SetUpdateAsleep(Behaviour& behaviour, bool asleep);
  // Off while nobody can see the 3D view (a headless run): the renderer then culls and draws
  // nothing, and work that only shapes what is drawn, and that any later frame redoes whole
  // (wheel meshes following their wheels), waits. Switched on, it runs again in the same frame,
  // before anything is drawn.
  bool drawsScenes() const { return drawsScenes_; }
  void set_drawsScenes(bool on) { drawsScenes_ = on; }

  // ---- scenes
  Scene& activeScene() { return *active_; }
  Scene& CreateScene(std::string name);
  void SetActiveScene(Scene& scene) { active_ = &scene; }
  // Unloads a scene at once: every object in it is destroyed with its hooks.
  void UnloadScene(Scene& scene);
  // Objects that survive scene loads live here.
  Scene& persistentScene() { return *persistent_; }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  void DontDestroyOnLoad(SceneObject& object);

  // ---- objects
  // A new empty object, active, at the origin, under `parent` or as a root of the active scene.
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  SceneObject& CreateObject(std::string name, Scene& scene);
  // Takes effect at the end of the frame; handles read live until then.
  void Destroy(Object& object);
  void Destroy(SceneObject* object) {
    if (object) Destroy(*object);
  }
  void DestroyImmediate(Object& object);

  // While a batch is open, creation and enable hooks of new objects wait; closing the last batch
  // runs them in creation order. Scene loading and template cloning use it so that every hook
  // sees fully set fields and resolved references.
  class ActivationBatch {
   public:
    explicit ActivationBatch(World& world) : world_(world) { ++world_.batchDepth_; }
    ~ActivationBatch() { world_.CloseBatch(); }
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;

   private:
    World& world_;
  };

  // ---- lookups
  // Components of type T on active objects (all of them with includeInactive), in creation order.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    ForEachObjectOfType<T>([&](T& c) { found.push_back(&c); }, includeInactive);
    return found;
  }
  // The same walk without the list, for callers that must not allocate.
  template <class T, class Visit>
  void ForEachObjectOfType(Visit&& visit, bool includeInactive = false) {
    typeIndex_.ForEach(std::type_index(typeid(T)), &World::IsA<T>, [&](Component* c) {
      if (includeInactive || c->gameObject().activeInHierarchy()) visit(*static_cast<T*>(c));
    });
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) {
    T* first = nullptr;
    typeIndex_.ForEach(std::type_index(typeid(T)), &World::IsA<T>, [&](Component* c) {
      if (!first && (includeInactive || c->gameObject().activeInHierarchy())) first = static_cast<T*>(c);
    });
    return first;
  }
  // First active object with the tag, in creation order. "Untagged" is no tag: it finds nothing.
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // An active object by name, or by path from a root ("/Race/Manager" or "Race/Manager").
  SceneObject* Find(std::string_view nameOrPath) const;

  // ---- systems
  template <class T>
  T& System() {
    if (WorldSystem* recent = RecentSystem(typeid(T))) return static_cast<T&>(*recent);
    auto key = std::type_index(typeid(T));
    auto found = systemsByType_.find(key);
    if (found != systemsByType_.end()) {
      RememberSystem(typeid(T), found->second);
      return static_cast<T&>(*found->second);
    }
    auto created = std::make_unique<T>(*this);
    T& ref = *created;
    AddSystem(key, std::move(created));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    if (WorldSystem* recent = RecentSystem(typeid(T))) return static_cast<T*>(recent);
    auto found = systemsByType_.find(std::type_index(typeid(T)));
    if (found == systemsByType_.end()) return nullptr;
    RememberSystem(typeid(T), found->second);
    return static_cast<T*>(found->second);
  }

  // ---- the loop
  void Step(float unscaledDeltaTime);
  // Runs `action` after this frame's destruction; scene switches use it.
  void AtEndOfFrame(std::function<void()> action) { endOfFrame_.push_back(std::move(action)); }
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  // Runs `body` inside the error boundary: an exception becomes one error naming the component
  // and what was running, and the caller goes on.
  template <class Body>
  void Guard(const Component* component, std::string_view what, Body&& body) {
    try {
      body();
    } catch (const std::exception& e) {
      ReportHookError(component, what, e.what());
    } catch (...) {
      ReportHookError(component, what, "unknown error");
    }
  }
  void ReportHookError(const Component* component, std::string_view what, std::string_view error);

  // Runs one hook of a behaviour inside the error boundary, if its type overrides it.
  template <class Call>
  void RunHook(Behaviour& behaviour, Hook hook, Call&& call) {
    if (!Has(behaviour.hooks_, hook)) return;
    Guard(&behaviour, HookName(hook), [&] { call(behaviour); });
  }

 private:
  friend class SceneObject;
  friend class Transform;
  friend class Behaviour;

  template <class T>
  static bool IsA(Component* c) {
    return dynamic_cast<T*>(c) != nullptr;
  }

  void Adopt(Object& object);
  void AddSystem(std::type_index key, std::unique_ptr<WorldSystem> system);
  void CloseBatch();

  // Called by SceneObject as activation changes.
  void ComponentAdded(Component& component);
  void BecameActive(SceneObject& object);
  void BecameInactive(SceneObject& object);
  void EnableBehaviour(Behaviour& behaviour);   // runs OnCreate if due, OnEnable, queues OnStart
  void DisableBehaviour(Behaviour& behaviour);  // runs OnDisable if it had been enabled
  void QueueStart(Behaviour& behaviour);
  void RunPendingStarts();
  void TagChanged(SceneObject& object, const std::string& oldTag);

  void DestroyObjectNow(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void RunDestroyHooks(SceneObject& object);
  void Forget(SceneObject& object);
  void FlushDestroyQueue();

  using HookList = std::vector<Behaviour*>;
  void Dispatch(HookList& list, Hook hook, void (Behaviour::*method)(),
                const std::vector<std::uint8_t>* asleep = nullptr);
  void Compact(HookList& list);
  void CompactUpdateList();
  HookList* ListFor(Hook hook);

  std::shared_ptr<ObjectRegistry> registry_ = std::make_shared<ObjectRegistry>();
  Time time_;
  Random random_;
  Layers layers_;
  Tags tags_;
  std::uint64_t sceneChanges_ = 0;
  std::uint64_t hierarchyVersion_ = 0;
  std::uint64_t layerChanges_ = 0;
  RoutineScheduler routines_{time_};
  TypeIndex typeIndex_;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* persistent_ = nullptr;

  HookList updateList_, lateUpdateList_, physicsList_;
  std::vector<std::uint8_t> updateAsleep_;  // beside updateList_, entry for entry
  int walking_ = 0;               // > 0 while a hook list is walked: removal only nulls entries
  bool listsNeedCompaction_ = false;
  bool drawsScenes_ = true;
  std::vector<Ref<Behaviour>> startQueue_;
  static bool IsIndexedTag(const std::string& tag);
  void IndexTag(SceneObject& object);
  void UnindexTag(SceneObject& object, const std::string& tag);
  // Objects by tag in creation order; "Untagged" is not indexed (see IsIndexedTag).
  std::unordered_map<std::string, std::vector<SceneObject*>> byTag_;
  // How many objects bear each name: a search for a name nobody bears (a HUD looking now and then
  // for a read-out its vehicle may bring) answers at once instead of walking every object.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> nameCounts_;
  void CountName(const std::string& name, int change);
  friend class SceneObject;  // renaming keeps nameCounts_

  int batchDepth_ = 0;
  std::vector<Ref<SceneObject>> batched_;

  std::vector<Ref<Object>> destroyQueue_;
  std::vector<std::function<void()>> endOfFrame_;
  bool quitRequested_ = false;

  std::vector<std::unique_ptr<WorldSystem>> systems_;  // sorted by order()
  std::unordered_map<std::type_index, WorldSystem*> systemsByType_;
  // The last systems looked up, by type identity: physics queries, bodies and wheels ask for
  // their system many times a step, and hashing the type's name each time shows in a race.
  struct RecentSystemEntry {
    const std::type_info* type = nullptr;
    WorldSystem* system = nullptr;
  };
  mutable RecentSystemEntry recentSystems_[4];
  mutable unsigned nextRecentSystem_ = 0;
  WorldSystem* RecentSystem(const std::type_info& type) const {
    for (const RecentSystemEntry& entry : recentSystems_)
      if (entry.type == &type) return entry.system;
    return nullptr;
  }
  void RememberSystem(const std::type_info& type, WorldSystem* system) const {
    recentSystems_[nextRecentSystem_++ % 4] = {&type, system};
  }
};

}  // namespace engine
