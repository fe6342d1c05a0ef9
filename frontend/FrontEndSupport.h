#pragma once
// What the front-end screens share: their partners (the preference manager and the menu sound
// manager, both required), the back key, and the background scene load behind a loading bar.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace engine {
class World;
class Component;
class Image;
class SceneObject;
}  // namespace engine

class PlayerPrefsManager;
class SoundManager;

namespace FrontEnd {

// The preference manager of the start-up scene; a NullReferenceError when the screen was started
// without it.
PlayerPrefsManager& Prefs(engine::World& world);
// Plays the click of the menu sound manager; a NullReferenceError when there is none.
void Click(engine::World& world);
// The back input went down this frame: Escape (the device back key on phones) or a pad's B.
bool BackKeyDown(engine::World& world);

// A required scene reference of `owner`: a NullReferenceError naming the field ("'cashText' is not
// set", with the name the registry has for the member) when it is empty.
[[noreturn]] void ThrowNotSet(const engine::Component& owner, const void* field);

template <class T>
T& Required(const engine::Component& owner, const engine::Ref<T>& field) {
  T* target = field.get();
  if (!target) ThrowNotSet(owner, &field);
  return *target;
}
// An element of a required list; the error names the list.
template <class T>
T& Required(const engine::Component& owner, const std::vector<engine::Ref<T>>& list, std::size_t index) {
  T* target = index < list.size() ? list[index].get() : nullptr;
  if (!target) ThrowNotSet(owner, &list);
  return *target;
}

void SetActive(const engine::Component& owner, const engine::Ref<engine::SceneObject>& field, bool active);
bool ActiveInHierarchy(const engine::Component& owner, const engine::Ref<engine::SceneObject>& field);

// Loads the scene in the background, replacing the current one; until the load is done the bar
// shows progress / 0.9. The bar is optional: without one the load still runs.
engine::Routine LoadSceneWithProgress(engine::World& world, std::string scene,
                                      engine::Ref<engine::Image> bar);

}  // namespace FrontEnd
