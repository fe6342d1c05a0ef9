#pragma once
// The keyboard's and the controller's way round a screen: the arrows, the left stick and the D-pad
// move a focus between the buttons and sliders a click could reach now, and the submit input
// (Return, a pad's A) presses the focused one. Before the first move, and whenever the focus is
// lost (its screen went, the pointer moved), the screen's main button is where the focus starts
// and what submit presses. Left and right change a focused slider instead of leaving it.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class Input;
class Selectable;
class World;

class UiNavigator {
 public:
  UiNavigator(World& world, UiSystem& ui) : world_(world), ui_(ui) {}

  // Reads this frame's inputs; the UI's input phase calls it before it looks at the pointers.
  void Poll(Input& input);
  // The focused button or slider while it can still be used (on screen, not covered), or null.
  Selectable* focused() const;
  Selectable* FocusedIn(const std::vector<UiSystem::DrawItem>& items) const;
  // The pointer took over: the focus goes until the next move.
  void Drop();

  // A held direction moves again after this delay, then at this interval (unscaled seconds, so
  // that menus over a paused game repeat too).
  static constexpr float kRepeatDelay = 0.4f;
  static constexpr float kRepeatInterval = 0.15f;

 private:
  Vector2 HeldDirection(const Input& input) const;
  // False when nothing on the screen answers the keys (a race under way).
  bool Move(Vector2 direction);
  // True when it pressed a button: the press is then the interface's alone.
  bool Submit();
  void Focus(Selectable* selectable);
  Selectable* Start(const std::vector<UiSystem::DrawItem>& items) const;
  bool Usable(const Selectable& selectable, const std::vector<UiSystem::DrawItem>& items) const;

  World& world_;
  UiSystem& ui_;
  Ref<Selectable> focus_;
  Vector2 held_{};
  // Only a press that found a screen to move on repeats: a driver who holds a key as the race
  // ends does not send the focus round the results.
  bool heldMoves_ = false;
  float nextRepeat_ = 0.0f;
};

}  // namespace engine
