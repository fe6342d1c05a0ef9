/*
 * Sends pointer clicks and scripted clicks through the same active and interactable check, then
 * runs the scene bindings before the code listeners.
 */
#include "engine/ui/Button.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace engine {

bool Button::Click() {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  Press();
  return true;
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::Press() {
  InvokeBindings(*this, onClick);
  // A handler may add or clear listeners; walk a copy.
  const auto listeners = listeners_;
  // Walking the copy means a listener added during a click first runs on the next one.
  for (const auto& listener : listeners) world().Guard(this, "button click listener", listener);
}

}  // namespace engine

BUSGAME_REFLECT(engine::Button) {
  type.Base<engine::Selectable>()
      .Field("onClick", &engine::Button::onClick)
      .Field("clickOnSubmit", &engine::Button::clickOnSubmit)
      .Operation("Click", &engine::Button::Click);
}
