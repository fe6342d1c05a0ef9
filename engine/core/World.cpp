/*
 * Runs the frame loop and decides when the hooks of behaviours run. A new component enters the
 * type index and the hook lists, gets its create and enable hooks once its object is active, and
 * waits in the start queue for RunPendingStarts; Step then walks the lists in a fixed order.
 * Destroy merely queues, and FlushDestroyQueue later runs the hooks, removes the object from the
 * indexes and frees it. Hooks may create or destroy objects at almost any point, so queues hold
 * handles and are swapped out before they are walked, and hook list entries are nulled first and
 * compacted later.
 */
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

World::World() {
  active_ = &CreateScene("Untitled");
  persistent_ = &CreateScene("DontDestroyOnLoad");
  active_ = scenes_.front().get();
}

World::~World() {
  // Objects go before the systems they may still talk to in their destructors; no hooks run.
  endOfFrame_.clear();
  // All scenes are emptied before any is freed, so an object's scene still exists while the object
  // is destroyed.
  for (auto& scene : scenes_) scene->roots_.clear();
  scenes_.clear();
  systemsByType_.clear();
  for (RecentSystemEntry& entry : recentSystems_) entry = {};
  systems_.clear();
  registry_->Clear();
}

// ---------------------------------------------------------------- scenes

Scene& World::CreateScene(std::string name) {
  // Each scene has its own allocation, so references to it stay valid when scenes_ grows.
  scenes_.push_back(std::make_unique<Scene>(*this, std::move(name)));
  return *scenes_.back();
}

void World::UnloadScene(Scene& scene) {
  // Objects are moved into the persistent scene to outlive unloading, so it cannot be unloaded
  // itself.
  if (&scene == persistent_) return;
  while (!scene.roots_.empty()) DestroyObjectNow(*scene.roots_.back());
  if (&scene == active_) return;  // the active scene stays as an empty shell until replaced
  scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; }),
                scenes_.end());
}

// Moves the whole tree, since a scene holds roots: asking for a child keeps its root and all
// siblings too.
void World::DontDestroyOnLoad(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent()) root = root->parent();
  if (root->scene_ == persistent_) return;
  auto& from = root->scene_->roots_;
  auto at = std::find_if(from.begin(), from.end(), [&](const auto& o) { return o.get() == root; });
  if (at == from.end()) return;
  persistent_->roots_.push_back(std::move(*at));
  from.erase(at);
  root->SetSceneRecursive(persistent_);
}

// ---------------------------------------------------------------- objects

void World::Adopt(Object& object) {
  object.world_ = this;
  object.registry_ = registry_;
  // The destroy methods look this id up in the registry to tell whether the object is still there.
  object.id_ = registry_->Add(&object);
}

SceneObject& World::CreateObject(std::string name, Transform* parent) {
  if (parent) {
    // The object starts as a root of the parent's scene and is then moved. It has just a transform
    // so far, so no behaviour hooks run in between. Passing false keeps its local pose at the
    // defaults, which puts it at the parent's origin.
    SceneObject& created = CreateObject(std::move(name), *parent->gameObject().scene());
    created.transform().SetParent(parent, false);
    return created;
  }
  return CreateObject(std::move(name), activeScene());
}

SceneObject& World::CreateObject(std::string name, Scene& scene) {
  std::unique_ptr<SceneObject> owned(new SceneObject());
  SceneObject& object = *owned;
  Adopt(object);
  object.name_ = std::move(name);
  CountName(object.name_, +1);
  object.scene_ = &scene;
  scene.roots_.push_back(std::move(owned));
  // Added before anything else, which makes the transform components_[0].
  object.transform_ = &object.AddComponent<Transform>();
  IndexTag(object);
  if (batchDepth_ > 0) {
    // The flag makes BecameActive return early, so the object's hooks wait until CloseBatch.
    object.pendingActivation_ = true;
    batched_.emplace_back(&object);
  }
  object.RefreshActivation();
  return object;
}

void World::ComponentAdded(Component& component) {
  NoteHierarchyChange();
  Adopt(component);
  typeIndex_.Add(component);
  auto* behaviour = dynamic_cast<Behaviour*>(&component);
  if (!behaviour) return;
  if (Has(behaviour->hooks_, Hook::Update)) {
    behaviour->updateSlot_ = static_cast<int>(updateList_.size());
    updateList_.push_back(behaviour);
    // Runs parallel to updateList_, so both must grow and shrink together for updateSlot_ to index
    // either.
    updateAsleep_.push_back(0);
  }
  if (Has(behaviour->hooks_, Hook::LateUpdate)) lateUpdateList_.push_back(behaviour);
  if (Has(behaviour->hooks_, Hook::PhysicsStep)) physicsList_.push_back(behaviour);
  SceneObject& owner = component.gameObject();
  // An inactive owner gets its hooks from BecameActive later, and a pending one is in the batch
  // already, so neither needs anything here.
  if (owner.activeInHierarchy_ && !owner.pendingActivation_) {
    if (batchDepth_ > 0) {
      owner.pendingActivation_ = true;
      batched_.emplace_back(&owner);
    } else {
      // Outside a batch the create and enable hooks run before this returns, while the start hook
      // waits in the queue.
      EnableBehaviour(*behaviour);
    }
  }
}

void World::CloseBatch() {
  // Batches nest, and just the outermost close goes on: at depth 2 the first close leaves 1 and
  // returns, the second reaches 0 and runs the hooks.
  if (--batchDepth_ > 0) return;
  // Hooks may open batches of their own (a creation hook cloning a template): take the list.
  std::vector<Ref<SceneObject>> pending;
  pending.swap(batched_);
  // All flags are cleared before the first hook runs. Otherwise a hook that activates a later
  // object of the same batch would find it still held back.
  for (auto& ref : pending)
    if (SceneObject* object = ref.get()) object->pendingActivation_ = false;
  for (auto& ref : pending) {
    SceneObject* object = ref.get();
    if (object && object->activeInHierarchy_) BecameActive(*object);
  }
}

// Goes component by component: the first is created and enabled before the second is created, so a
// create hook cannot count on later components having run theirs.
void World::BecameActive(SceneObject& object) {
  if (object.pendingActivation_) return;  // the batch runs the hooks when it closes
  // Index loop: a hook may add components to its own object.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(object.components_[i].get());
    if (!behaviour || behaviour->destroyPending()) continue;
    if (!object.activeInHierarchy_) return;  // a hook deactivated the object
    // A disabled behaviour is created too, as enabled_ holds back just the enable hook. The flag
    // is set before the hook, so coming back here from inside it does not create twice.
    if (!behaviour->created_) {
      behaviour->created_ = true;
      RunHook(*behaviour, Hook::Create, [](Behaviour& b) { b.OnCreate(); });
    }
    if (behaviour->enabled_) EnableBehaviour(*behaviour);
  }
}

void World::EnableBehaviour(Behaviour& behaviour) {
  if (!behaviour.created_) {
    behaviour.created_ = true;
    RunHook(behaviour, Hook::Create, [](Behaviour& b) { b.OnCreate(); });
  }
  // Tested after the create hook, which may have disabled the behaviour or deactivated its object.
  // enabledHookRan_ keeps a second call from running the enable hook again.
  if (!behaviour.enabled_ || !behaviour.gameObject().activeInHierarchy_ || behaviour.enabledHookRan_) return;
  behaviour.enabledHookRan_ = true;
  RunHook(behaviour, Hook::Enable, [](Behaviour& b) { b.OnEnable(); });
  QueueStart(behaviour);
}

void World::BecameInactive(SceneObject& object) {
  for (auto& component : object.components_) {
    auto* behaviour = dynamic_cast<Behaviour*>(component.get());
    if (!behaviour) continue;
    routines_.StopAllOf(*behaviour);
    DisableBehaviour(*behaviour);
  }
}

// Acts only when the enable hook has run, so the two stay paired: a behaviour that was created but
// never enabled gets no disable hook.
void World::DisableBehaviour(Behaviour& behaviour) {
  if (!behaviour.enabledHookRan_) return;
  behaviour.enabledHookRan_ = false;
  RunHook(behaviour, Hook::Disable, [](Behaviour& b) { b.OnDisable(); });
}

void World::QueueStart(Behaviour& behaviour) {
  // A behaviour starts once in its life, so enabling it again later queues nothing, and enabling
  // it twice before the start leaves one entry.
  if (behaviour.started_ || behaviour.startQueued_) return;
  behaviour.startQueued_ = true;
  startQueue_.emplace_back(&behaviour);
}

// The limit of 64 passes ends a chain in which each start creates another object; whatever is left
// stays queued for the next call.
void World::RunPendingStarts() {
  // Starts may create objects whose starts join the queue; those run in the same pass.
  for (int pass = 0; pass < 64 && !startQueue_.empty(); ++pass) {
    std::vector<Ref<Behaviour>> queue;
    queue.swap(startQueue_);
    for (auto& ref : queue) {
      Behaviour* behaviour = ref.get();
      if (!behaviour) continue;
      // Cleared before the test below, so a behaviour that is disabled at this moment can be
      // queued again when it is next enabled.
      behaviour->startQueued_ = false;
      if (behaviour->started_ || !behaviour->isActiveAndEnabled()) continue;
      behaviour->started_ = true;
      RunHook(*behaviour, Hook::Start, [](Behaviour& b) { b.OnStart(); });
    }
  }
}

// Almost every object is "Untagged", and nobody looks those up by tag; indexing them would make
// each removal a search through nearly the whole world, so only real tags are indexed.
bool World::IsIndexedTag(const std::string& tag) { return tag != "Untagged"; }

void World::IndexTag(SceneObject& object) {
  if (IsIndexedTag(object.tag_)) byTag_[object.tag_].push_back(&object);
}

void World::UnindexTag(SceneObject& object, const std::string& tag) {
  if (!IsIndexedTag(tag)) return;
  auto& tagged = byTag_[tag];
  // Keeps the order of the remaining objects, which decides which one FindWithTag returns.
  tagged.erase(std::remove(tagged.begin(), tagged.end(), &object), tagged.end());
}

// The object must carry its new tag already, because IndexTag reads it from there; the old one is
// passed in since it is needed to find the previous list.
void World::TagChanged(SceneObject& object, const std::string& oldTag) {
  UnindexTag(object, oldTag);
  // A retagged object joins the end of its new tag's list rather than its creation-order place.
  IndexTag(object);
}

// ---------------------------------------------------------------- destruction

void World::Destroy(Object& object) {
  // A second request for the same object is dropped. Until the queue is flushed the object stays
  // in place.
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyQueue_.emplace_back(&object);
}

void World::DestroyImmediate(Object& object) {
  if (auto* sceneObject = dynamic_cast<SceneObject*>(&object))
    DestroyObjectNow(*sceneObject);
  else if (auto* component = dynamic_cast<Component*>(&object))
    DestroyComponentNow(*component);
}

// Children come before their parent, and nothing has been unlinked yet, so a destroy hook can
// still reach the tree around it.
void World::RunDestroyHooks(SceneObject& object) {
  for (auto& child : object.children_) RunDestroyHooks(*child);
  for (auto& component : object.components_) {
    auto* behaviour = dynamic_cast<Behaviour*>(component.get());
    if (!behaviour) continue;
    routines_.StopAllOf(*behaviour);
    DisableBehaviour(*behaviour);
    // A behaviour whose object was never active has had no create hook, so it gets no destroy hook
    // either.
    if (behaviour->created_) {
      behaviour->created_ = false;  // OnDestroy runs once even if a hook destroys again
      RunHook(*behaviour, Hook::Destroy, [](Behaviour& b) { b.OnDestroy(); });
    }
  }
}

void World::CountName(const std::string& name, int change) {
  auto at = nameCounts_.find(name);
  if (at == nameCounts_.end()) at = nameCounts_.emplace(name, 0).first;
  // Entries are dropped at zero, because Find takes the mere presence of a name to mean that some
  // object has it. Two objects named "Wheel" count to 2, and removing both erases the entry.
  if ((at->second += change) <= 0) nameCounts_.erase(at);
}

void World::Forget(SceneObject& object) {
  for (auto& child : object.children_) Forget(*child);
  UnindexTag(object, object.tag_);
  CountName(object.name_, -1);
  for (auto& component : object.components_) {
    typeIndex_.Remove(*component);
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
      routines_.StopAllOf(*behaviour);
      // Delayed calls outlive deactivation but not the object: the scheduler must never see a
      // destroyed owner again.
      routines_.CancelInvoke(*behaviour, {});
      // Entries are nulled, not erased, because Dispatch may be walking the list by index right
      // now and erasing would shift a behaviour past it.
      for (HookList* list : {&updateList_, &lateUpdateList_, &physicsList_})
        std::replace(list->begin(), list->end(), behaviour, static_cast<Behaviour*>(nullptr));
      listsNeedCompaction_ = true;
    }
    // From here on the destroy methods find no object under this id and return at once.
    registry_->Remove(component->id());
  }
  registry_->Remove(object.id());
}

void World::DestroyObjectNow(SceneObject& object) {
  if (!registry_->Get(object.id())) return;
  RunDestroyHooks(object);
  if (!registry_->Get(object.id())) return;  // a hook destroyed it already
  NoteHierarchyChange();
  Forget(object);
  auto& list = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
  auto at = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.get() == &object; });
  if (at == list.end()) return;
  // Takes ownership before the slot is erased, so the destructors run when the list no longer
  // holds an empty entry.
  std::unique_ptr<SceneObject> owned = std::move(*at);
  object.transform().LeaveCleanList();
  list.erase(at);
  owned.reset();
}

void World::DestroyComponentNow(Component& component) {
  if (!registry_->Get(component.id())) return;
  SceneObject& owner = component.gameObject();
  // An object relies on transform_ for as long as it lives, so the transform goes only with the
  // whole object.
  if (&component == owner.transform_) {
    Log::Error("{}: a transform cannot be destroyed on its own; destroy the object", component.Describe());
    return;
  }
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
    routines_.StopAllOf(*behaviour);
    routines_.CancelInvoke(*behaviour, {});
    DisableBehaviour(*behaviour);
    if (behaviour->created_) {
      // Lowered before the hook, so destroying the component again from inside it does not run the
      // hook twice.
      behaviour->created_ = false;
      RunHook(*behaviour, Hook::Destroy, [](Behaviour& b) { b.OnDestroy(); });
    }
    for (HookList* list : {&updateList_, &lateUpdateList_, &physicsList_})
      std::replace(list->begin(), list->end(), behaviour, static_cast<Behaviour*>(nullptr));
    listsNeedCompaction_ = true;
  }
  typeIndex_.Remove(component);
  auto at = std::find_if(owner.components_.begin(), owner.components_.end(),
                         [&](const auto& c) { return c.get() == &component; });
  if (at == owner.components_.end()) return;
  NoteHierarchyChange();
  std::unique_ptr<Component> owned = std::move(*at);
  owner.components_.erase(at);
  // Without this, GetComponent could go on returning a remembered pointer to the freed component.
  owner.ForgetLookups();
  owned.reset();
}

void World::FlushDestroyQueue() {
  // Destroy hooks may destroy more: keep going until the queue stays empty.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> queue;
    queue.swap(destroyQueue_);
    for (auto& ref : queue)
      if (Object* object = ref.get()) DestroyImmediate(*object);
  }
}

// ---------------------------------------------------------------- lookups

SceneObject* World::FindWithTag(std::string_view tag) const {
  // "Untagged" is never indexed, so asking for it finds nothing even though many objects carry it.
  auto found = byTag_.find(std::string(tag));
  if (found == byTag_.end()) return nullptr;
  for (SceneObject* object : found->second)
    if (object->activeInHierarchy()) return object;
  return nullptr;
}

std::vector<SceneObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> result;
  auto found = byTag_.find(std::string(tag));
  if (found == byTag_.end()) return result;
  for (SceneObject* object : found->second)
    if (object->activeInHierarchy()) result.push_back(object);
  return result;
}

namespace {
SceneObject* FindByName(const SceneObject& object, std::string_view name) {
  // Nothing below an inactive object is active in the hierarchy, so the whole branch can be
  // skipped.
  if (!object.activeInHierarchy()) return nullptr;
  if (object.name() == name) return const_cast<SceneObject*>(&object);
  for (const auto& child : object.children())
    if (SceneObject* found = FindByName(*child, name)) return found;
  return nullptr;
}
}  // namespace

SceneObject* World::Find(std::string_view nameOrPath) const {
  const bool isPath = nameOrPath.find('/') != std::string_view::npos;
  if (isPath) {
    std::string_view path = nameOrPath;
    // The leading slash is optional: "/Car/Body/Wheel" and "Car/Body/Wheel" both give the root
    // name "Car" and the rest "Body/Wheel". "/Car" leaves the rest empty and means the root
    // itself.
    if (path.front() == '/') path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& scene : scenes_)
      for (const auto& root : scene->roots_) {
        // Several roots may share a name, so a root without the wanted child, or with an inactive
        // one, does not end the search.
        if (root->name() != rootName) continue;
        SceneObject* found = rest.empty() ? root.get() : root->Find(rest);
        if (found && found->activeInHierarchy()) return found;
      }
    return nullptr;
  }
  // Spares a walk through all scenes for a name nobody has. Inactive objects are counted too, so a
  // name that is present may still not be found below.
  if (!nameCounts_.contains(nameOrPath)) return nullptr;
  for (const auto& scene : scenes_)
    for (const auto& root : scene->roots_)
      if (SceneObject* found = FindByName(*root, nameOrPath)) return found;
  return nullptr;
}

// ---------------------------------------------------------------- systems

void World::AddSystem(std::type_index key, std::unique_ptr<WorldSystem> system) {
  systemsByType_[key] = system.get();
  systems_.push_back(std::move(system));
  // Systems with equal order keep the sequence in which they were added: orders 0, 10, 0 become
  // the first 0, the second 0, then 10.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

// ---------------------------------------------------------------- the loop

void World::ReportHookError(const Component* component, std::string_view what, std::string_view error) {
  if (component)
    Log::Error("Error in {} of {}: {}", what, component->Describe(), error);
  else
    Log::Error("Error in {}: {}", what, error);
}

void World::Compact(HookList& list) { list.erase(std::remove(list.begin(), list.end(), nullptr), list.end()); }

void World::CompactUpdateList() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < updateList_.size(); ++i) {
    Behaviour* behaviour = updateList_[i];
    if (!behaviour) continue;
    // The slot has to follow the move, or SetUpdateAsleep would no longer find the entry. In A,
    // null, C, the slot of C goes from 2 to 1 and its asleep flag moves along.
    behaviour->updateSlot_ = static_cast<int>(kept);
    updateList_[kept] = behaviour;
    updateAsleep_[kept] = updateAsleep_[i];
    ++kept;
  }
  updateList_.resize(kept);
  updateAsleep_.resize(kept);
}

void World::SetUpdateAsleep(Behaviour& behaviour, bool asleep) {
  const int slot = behaviour.updateSlot_;
  // The slot counts only while its entry still points to this behaviour; one that has left the
  // list, or was never in it, is ignored.
  if (slot < 0 || static_cast<std::size_t>(slot) >= updateList_.size() || updateList_[slot] != &behaviour)
    return;
  updateAsleep_[slot] = asleep ? 1 : 0;
}

void World::Dispatch(HookList& list, Hook hook, void (Behaviour::*method)(),
                     const std::vector<std::uint8_t>* asleep) {
  // Counts walks inside walks, because a hook may set off another one. Compacting before the
  // outermost walk ends would shift entries under its index.
  ++walking_;
  // Objects made during the walk join the list behind `count` and wait for the next walk.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (asleep && (*asleep)[i]) continue;
    // Read from the list at each turn, since an earlier hook may have nulled the entry or made the
    // list reallocate.
    Behaviour* behaviour = list[i];
    if (!behaviour || !behaviour->started_ || !behaviour->isActiveAndEnabled()) continue;
    Guard(behaviour, HookName(hook), [&] { (behaviour->*method)(); });
  }
  if (--walking_ == 0 && listsNeedCompaction_) {
    CompactUpdateList();
    Compact(lateUpdateList_);
    Compact(physicsList_);
    listsNeedCompaction_ = false;
  }
}

void World::Step(float unscaledDeltaTime) {
  time_.BeginFrame(unscaledDeltaTime);
  // Objects made since the last frame start here, so they take part in this frame's first fixed
  // step.
  RunPendingStarts();

  // A frame may owe no step or several: 0.05 s at a step of 0.02 s runs two and carries 0.01 s
  // over to the next frame.
  while (time_.TakeFixedStep()) {
    Dispatch(physicsList_, Hook::PhysicsStep, &Behaviour::OnPhysicsStep);
    // Runs after the physics hooks, so systems work with what those hooks set in the same step.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(time_.fixedDeltaTime());
    RunPendingStarts();
  }
  time_.EndFixedSteps();

  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->PollInput();
  // Reading input may have created objects; starting them now lets them join this frame's update.
  RunPendingStarts();
  Dispatch(updateList_, Hook::Update, &Behaviour::OnUpdate, &updateAsleep_);
  // Routines advance between the two walks, so late updates see what both the updates and the
  // routines did.
  routines_.Tick();
  Dispatch(lateUpdateList_, Hook::LateUpdate, &Behaviour::OnLateUpdate);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();

  // Comes after rendering, so an object destroyed during the updates is still there for this
  // frame's picture.
  FlushDestroyQueue();
  std::vector<std::function<void()>> actions;
  // An action that queues another one adds it to the emptied list, where it waits for the next
  // frame instead of prolonging this loop.
  actions.swap(endOfFrame_);
  for (auto& action : actions) action();
  // Removes what the actions destroyed, so EndFrame does not find those objects still waiting.
  FlushDestroyQueue();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
}

}  // namespace engine
