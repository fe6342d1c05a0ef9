#pragma once
// One on-screen driving control: press and release ramp its value between 0 and 1.
#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandler.h"

namespace Kestrel {

class UIButton : public engine::Behaviour, public engine::PointerHandler {
 public:
  enum class ButtonAction {
    Accelerate = 0,
    Brake = 1,
    Handbrake = 2,
    SteerLeft = 3,
    SteerRight = 4,
    Nitro = 5,
    SwitchCamera = 6,
    Respawn = 7,
    Pause = 8
  };

  ButtonAction buttonAction = ButtonAction::Accelerate;
  float inputValue = 0;
  float inputSensitivity = 1.5f;  // units per second
  bool buttonPressed = false;

  // Scaled time: the value freezes while the game is paused.
  void OnUpdate() override;
  void OnPointerDown(const engine::PointerEvent&) override { buttonPressed = true; }
  void OnPointerUp(const engine::PointerEvent&) override { buttonPressed = false; }
};

}  // namespace Kestrel
