#pragma once
// A scene object: name, tag, layer, activation, a transform, components and children, all owned.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Hooks.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
class Transform;

class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void set_name(std::string name);
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }
  SceneObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  SceneObject& child(std::size_t index) const { return *children_.at(index); }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  std::size_t siblingIndex() const;

  // A child by name ("Wheel") or by relative path ("Body/Wheel"); null when there is none.
  SceneObject* Find(std::string_view path) const;
  // "/Root/Child/Grandchild".
  std::string Path() const;

  template <class T>
  T& AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>();
    T& ref = *component;
    AttachComponent(std::move(component), HookMaskFor<T>());
    return ref;
  }
  // For factories that create components by type name: the mask comes from HookMaskOf<T>.
  Component& AttachComponent(std::unique_ptr<Component> component, HookMask hooks);

  template <class T>
  T* GetComponent() const {
    // Game code asks the same objects for the same types every frame: each answer is kept until
    // a component is added or removed, so only the first asking walks the components.
    const std::type_info* type = &typeid(T);
    for (const Lookup& lookup : lookups_)
      if (lookup.type == type) return static_cast<T*>(lookup.found);
    T* found = nullptr;
    for (const auto& c : components_)
      if ((found = dynamic_cast<T*>(c.get()))) break;
    lookups_[nextLookup_] = {type, found};
    nextLookup_ = (nextLookup_ + 1) % lookups_.size();
    return found;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
    return found;
  }
  // Depth first, this object included; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_)
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  // The same into a list the caller keeps, so that a search run every frame reuses its storage.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const {
    found.clear();
    CollectInChildren(found, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* found = o->GetComponent<T>()) return found;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  static constexpr HookMask HookMaskFor() {
    if constexpr (std::is_base_of_v<Behaviour, T>)
      return HookMaskOf<T>();
    else
      return 0;
  }

 private:
  friend class World;
  friend class Transform;
  SceneObject() = default;

  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
    for (const auto& child : children_) child->CollectInChildren(found, includeInactive);
  }
  // Recomputes activeInHierarchy below a change and runs the hooks of every transition.
  void RefreshActivation();
  void SetSceneRecursive(Scene* scene);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true once attached under an active chain
  Transform* transform_ = nullptr;  // also components_[0]
  // Beside the transform pointer: the dirty walk reads both on every node it passes.
  std::vector<std::unique_ptr<SceneObject>> children_;
  Scene* scene_ = nullptr;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  // GetComponent's latest answers by requested type (null: none), oldest replaced first; cleared
  // whenever components_ changes. A fixed table: remembering never allocates.
  struct Lookup {
    const std::type_info* type = nullptr;
    void* found = nullptr;
  };
  void ForgetLookups() { lookups_.fill({}); }
  mutable std::array<Lookup, 6> lookups_{};
  mutable std::uint8_t nextLookup_ = 0;
  bool pendingActivation_ = false;  // created inside an activation batch
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return owner_->GetComponents<T>();
}

}  // namespace engine
