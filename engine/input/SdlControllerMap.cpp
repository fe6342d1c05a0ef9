/*
 * Translates SDL controller button and axis numbers into the engine's own, without keeping any
 * state. An input the engine has no counterpart for gives an empty result, which the caller is
 * expected to drop.
 */
#include "engine/input/SdlControllerMap.h"

#include <algorithm>

namespace engine {

// Takes the raw Uint8 from the event, which may hold a button outside the cases below, hence the
// optional result.
std::optional<GamepadButton> GamepadButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return GamepadButton::DpadRight;
    default:
      return std::nullopt;
  }
}

std::optional<GamepadAxisValue> GamepadAxisFromSdl(Uint8 axis, Sint16 raw) {
  // -32768 would read a hair past full travel; the range is symmetric in the engine.
  const float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  // The value is already within -1..1 here, so negating it for a vertical axis cannot leave the
  // range: a stick pushed fully up reads -32768, is clamped to -1 and comes out as 1.
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return GamepadAxisValue{GamepadAxis::LeftX, value};
    // SDL reads a stick pushed down as positive; the engine reads up as positive.
    case SDL_CONTROLLER_AXIS_LEFTY:
      return GamepadAxisValue{GamepadAxis::LeftY, -value};
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return GamepadAxisValue{GamepadAxis::RightX, value};
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return GamepadAxisValue{GamepadAxis::RightY, -value};
    // SDL triggers rest at 0 and reach 32767 when fully pulled, so half travel, 16384, gives about
    // 0.5. The max keeps a stray negative reading from leaving 0..1.
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return GamepadAxisValue{GamepadAxis::TriggerLeft, std::max(value, 0.0f)};
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return GamepadAxisValue{GamepadAxis::TriggerRight, std::max(value, 0.0f)};
    default:
      return std::nullopt;
  }
}

}  // namespace engine
