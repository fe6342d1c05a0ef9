#pragma once
// A push button: a click (press and release over it, or Click() from a script) runs its scene
// bindings and then its code listeners, each inside the error boundary.
#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiBinding.h"

namespace engine {

class Button : public Selectable {
 public:
  std::vector<UiBinding> onClick;
  // The screen's main action: the submit input (Return, a controller's A) clicks it while it can
  // be clicked, so that the keyboard or a pad reaches it without the pointer.
  bool clickOnSubmit = false;

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }

  // Clicks as a player would: false, and nothing runs, when the button's object is inactive, the
  // button is disabled or not interactable.
  bool Click();

  void OnPointerClick(const PointerEvent&) override;

 private:
  void Press();
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
