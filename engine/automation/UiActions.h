#pragma once
// Pressing buttons and moving sliders as a player would, for the `click` and `slide` commands.
#include <string>

namespace engine {

class SceneObject;

// Empty on success, else why the control could not be used (inactive, not interactable, none).
std::string ClickButton(SceneObject& object);
std::string SlideSlider(SceneObject& object, float value);

}  // namespace engine
