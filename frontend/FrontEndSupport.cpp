/*
 * Gives the menu screens one way to reach partners and scene references they cannot work without:
 * a missing one throws a NullReferenceError that says what is absent. It also holds the routine
 * that follows a background scene load frame by frame.
 */
#include "frontend/FrontEndSupport.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldName.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Image.h"
#include "frontend/PlayerPrefsManager.h"
#include "frontend/SoundManager.h"

namespace FrontEnd {

PlayerPrefsManager& Prefs(engine::World& world) {
  PlayerPrefsManager* prefs = PlayerPrefsManager::GetInstance(world);
  if (!prefs)
    throw engine::NullReferenceError(
        "no PlayerPrefsManager is loaded (start the game from the start-up scene)");
  return *prefs;
}

void Click(engine::World& world) {
  SoundManager* sound = SoundManager::GetInstance(world);
  if (!sound)
    throw engine::NullReferenceError("no SoundManager is loaded (start the game from the start-up scene)");
  sound->PlayButtonClickSound();
}

bool BackKeyDown(engine::World& world) { return world.System<engine::Input>().BackDown(); }

// The name is looked up by the field's address inside the owner, so callers must pass the member
// itself; the address of a copy would find no name and give the general message.
void ThrowNotSet(const engine::Component& owner, const void* field) {
  const std::string name = engine::FieldNameAt(owner, field);
  if (name.empty()) throw engine::NullReferenceError("a required reference is not set");
  throw engine::NullReferenceError("'" + name + "' is not set");
}

void SetActive(const engine::Component& owner, const engine::Ref<engine::SceneObject>& field, bool active) {
  Required(owner, field).SetActive(active);
}

bool ActiveInHierarchy(const engine::Component& owner, const engine::Ref<engine::SceneObject>& field) {
  return Required(owner, field).activeInHierarchy();
}

// The name and the bar reference are taken by value because the coroutine runs on after the
// caller's arguments are gone.
engine::Routine LoadSceneWithProgress(engine::World& world, std::string scene,
                                      engine::Ref<engine::Image> bar) {
  auto load = world.System<engine::SceneManager>().LoadSceneAsync(scene);
  // The engine reports 0.9 when the scene is read and only the switch is left.
  while (load && !load->isDone && !load->failed) {
    // Fetched afresh on each pass, since the image may go away between frames. A progress of 0.45
    // fills half the bar, and the clamp keeps anything above 0.9 at full.
    if (engine::Image* image = bar.get())
      image->set_fillAmount(std::clamp(load->progress / 0.9f, 0.0f, 1.0f));
    co_await engine::NextFrame{};
  }
}

}  // namespace FrontEnd
