/*
 * Finds the control on the given object and asks it to act; when the control refuses, the reason
 * is worked out afterwards from its state.
 */
#include "engine/automation/UiActions.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

// Meant for a control that has just refused. Causes are tested from the object inward, and the
// last line is what remains once inactive and disabled are ruled out, not a check of its own.
std::string WhyUnusable(const SceneObject& object, const Selectable& control) {
  if (!object.activeInHierarchy()) return fmt::format("{} is inactive", object.Path());
  if (!control.enabled()) return fmt::format("{} is disabled", control.Describe());
  return fmt::format("{} is not interactable", control.Describe());
}

}  // namespace

std::string ClickButton(SceneObject& object) {
  Button* button = object.GetComponent<Button>();
  if (!button) return fmt::format("{} has no Button", object.Path());
  if (!button->Click()) return WhyUnusable(object, *button);
  return {};
}

std::string SlideSlider(SceneObject& object, float value) {
  Slider* slider = object.GetComponent<Slider>();
  if (!slider) return fmt::format("{} has no Slider", object.Path());
  if (!slider->SlideTo(value)) return WhyUnusable(object, *slider);
  return {};
}

}  // namespace engine
