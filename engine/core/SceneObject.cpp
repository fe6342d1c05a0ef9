/*
 * Implements the scene tree's nodes: identity, activation, component attachment and lookup by
 * path. An object owns its children and components, and it is active in the hierarchy only if it
 * has a scene and its own flag and its parent's state allow it. Changes to that state run down the
 * tree through RefreshActivation, which updates the components' cached flags and tells the world.
 * Renames and tag changes reach the world only while the object is attached.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::~SceneObject() {
  // Children and components go first, while this object is still whole for their destructors.
  children_.clear();
  // Components go in reverse order of attachment, so the transform, attached first, is destroyed
  // last. Lookups are dropped before each one goes.
  while (!components_.empty()) {
    ForgetLookups();
    components_.pop_back();
  }
  ForgetLookups();
}

void SceneObject::set_name(std::string name) {
  if (name == name_) return;
  // Must run before name_ is replaced, as the old name's count is the one to lower.
  if (attached()) world().CountName(name_, -1);
  name_ = std::move(name);
  if (attached()) world().CountName(name_, +1);
}

void SceneObject::set_tag(std::string tag) {
  if (tag == tag_) return;
  // The old tag is kept aside because the world is told only after the new one is in place.
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  if (attached()) world().TagChanged(*this, old);
}

void SceneObject::set_layer(int layer) {
  if (!Layers::ValidLayer(layer)) return;
  layer_ = layer;
  if (!attached()) return;
  ++world().layerChanges_;
  world().NoteSceneChange();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActivation();
}

void SceneObject::RefreshActivation() {
  // Reads the parent's stored state, so a parent must update its own before its children refresh.
  const bool should = activeSelf_ && scene_ != nullptr && (!parent_ || parent_->activeInHierarchy_);
  // No change here means none below, so the walk skips this subtree. A child switched off by
  // itself stays inactive when its parent comes back.
  if (should == activeInHierarchy_) return;
  activeInHierarchy_ = should;
  // Every component's copy is set before the world hears of the change, so none still shows the
  // old state by then.
  for (const auto& component : components_) component->ownerActive_ = should;
  if (should) {
    world().BecameActive(*this);
    // Indexing and rereading the size keep the loop valid if children are added during the walk,
    // and it visits those too.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActivation();
  } else {
    // Children go quiet before their parent, as they went live after it.
    for (std::size_t i = children_.size(); i-- > 0;) children_[i]->RefreshActivation();
    world().BecameInactive(*this);
  }
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component, HookMask hooks) {
  Component& ref = *component;
  // Owner, transform, active flag and hooks are all filled in before ComponentAdded, so the world
  // receives a fully wired component.
  ref.owner_ = this;
  // The first component of every object is its transform (World::CreateObject).
  if (!transform_) transform_ = dynamic_cast<Transform*>(&ref);
  ref.transform_ = transform_;
  ref.ownerActive_ = activeInHierarchy_;
  if (auto* behaviour = dynamic_cast<Behaviour*>(&ref)) behaviour->hooks_ = hooks;
  components_.push_back(std::move(component));
  ForgetLookups();
  world().ComponentAdded(ref);
  return ref;
}

std::size_t SceneObject::siblingIndex() const {
  // A root has no parent and is looked up in its scene's list, so scene_ must be set for it.
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty() && at) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty pieces are skipped, so "/Body//Wheel" finds the same object as "Body/Wheel".
    if (name.empty()) continue;
    const SceneObject* next = nullptr;
    // The first child with the name is taken, with no return to a later namesake if the rest of
    // the path fails.
    for (const auto& child : at->children_)
      if (child->name_ == name) {
        next = child.get();
        break;
      }
    at = next;
  }
  // A path with no names in it never leaves this object and gives null, as does a missing child.
  return const_cast<SceneObject*>(at == this ? nullptr : at);
}

std::string SceneObject::Path() const {
  std::string path = parent_ ? parent_->Path() : std::string();
  return path + "/" + name_;
}

}  // namespace engine
