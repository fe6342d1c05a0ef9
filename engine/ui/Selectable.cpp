/*
 * Keeps the hover, press and focus flags of a control and shows them as a tint on one graphic.
 * Handlers and setters change a flag, then call UpdateLook, which picks the colour afresh from the
 * whole state.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::set_interactable(bool value) {
  interactable_ = value;
  UpdateLook();
}

// The walk starts at this object, so a group beside the control counts too; disabled groups are
// passed over.
bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  for (const SceneObject* o = &gameObject(); o; o = o->parent())
    for (const CanvasGroup* group : o->GetComponents<CanvasGroup>())
      if (group->enabled() && !group->interactable) return false;
  return true;
}

void Selectable::set_focused(bool focused) {
  focused_ = focused;
  UpdateLook();
}

void Selectable::OnEnable() { UpdateLook(); }

// Exit and release events go to enabled handlers, so stale flags could otherwise survive until the
// next enable. Focus is kept.
void Selectable::OnDisable() {
  hovered_ = false;
  pressed_ = false;
  UpdateLook();
}

void Selectable::OnPointerEnter(const PointerEvent&) {
  hovered_ = true;
  UpdateLook();
}
void Selectable::OnPointerExit(const PointerEvent&) {
  hovered_ = false;
  UpdateLook();
}
void Selectable::OnPointerDown(const PointerEvent&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  UpdateLook();
}
// Unlike the press, this has no interactable test: a control switched off while held must still
// let go.
void Selectable::OnPointerUp(const PointerEvent&) {
  pressed_ = false;
  UpdateLook();
}

void Selectable::UpdateLook() {
  if (!attached()) return;
  Graphic* graphic = targetGraphic.get();
  if (!graphic) graphic = GetComponent<Graphic>();
  if (!graphic) return;
  // Disabled wins over pressed, and pressed over highlighted.
  Color look = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : isHighlighted() ? highlightedColor : normalColor;
  graphic->tint = look * colorMultiplier;
}

}  // namespace engine

BUSGAME_REFLECT(engine::Selectable) {
  using engine::Selectable;
  // focused has only a getter here; changing it takes set_focused.
  type.Base<engine::Behaviour>()
      .Property("interactable", &Selectable::interactable, &Selectable::set_interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("highlightedColor", &Selectable::highlightedColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor)
      .Field("colorMultiplier", &Selectable::colorMultiplier)
      .Field("navigable", &Selectable::navigable)
      .Property("focused", &Selectable::isFocused);
}
