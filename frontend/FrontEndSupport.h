#pragma once
// What the front-end screens share: their partners (the preference manager and the menu sound
// manager, both required), the back key, and the background scene load behind a loading bar.
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace engine {
class World;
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
// The escape key (the device back key on phones) went down this frame.
bool BackKeyDown(engine::World& world);

// A required scene reference: a NullReferenceError naming the field when it is empty.
template <class T>
T& Required(const engine::Ref<T>& ref, const char* field) {
  T* target = ref.get();
  if (!target) throw engine::NullReferenceError(std::string("'") + field + "' is not set");
  return *target;
}

void SetActive(const engine::Ref<engine::SceneObject>& object, const char* field, bool active);
bool ActiveInHierarchy(const engine::Ref<engine::SceneObject>& object, const char* field);

// Loads the scene in the background, replacing the current one; until the load is done the bar
// shows progress / 0.9. The bar is optional: without one the load still runs.
engine::Routine LoadSceneWithProgress(engine::World& world, std::string scene,
                                      engine::Ref<engine::Image> bar);

}  // namespace FrontEnd
