#pragma once
// The shared part of buttons and sliders: whether the player may use it, and its colour
// transition (normal, highlighted under the pointer, pressed, disabled) tinting its graphic.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Graphic;

class Selectable : public Behaviour, public PointerHandler {
 public:
  Ref<Graphic> targetGraphic;  // the Graphic on the same object when empty
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  // Whether the keyboard's and a pad's focus stops here. Off for a button that must never take
  // the focus from a driver's steering keys (the race's pause button, which has a key of its own).
  bool navigable = true;

  bool interactable() const { return interactable_; }
  void set_interactable(bool value);
  // Interactable here and in every canvas group above.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  bool isHighlighted() const { return hovered_ || focused_; }
  // The keyboard's or a pad's focus is here: it looks highlighted, as under the pointer.
  bool isFocused() const { return focused_; }
  void set_focused(bool focused);

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerEnter(const PointerEvent&) override;
  void OnPointerExit(const PointerEvent&) override;
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;

 protected:
  void UpdateLook();

 private:
  bool interactable_ = true;
  bool hovered_ = false;
  bool pressed_ = false;
  bool focused_ = false;
};

}  // namespace engine
