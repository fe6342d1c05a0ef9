#pragma once
// The first game controller: four face buttons A/B/X/Y, two shoulders, two sticks, two triggers and
// a d-pad. Its buttons also read as the key codes JoystickButtonN and Joystick1ButtonN with N the
// GamepadButton number, so bindings and the
// "any pad button held" test both work on key codes.
#include <optional>
#include <string_view>

namespace engine {

// Sticks read -1..1 with right and up positive; triggers 0..1.
enum class GamepadAxis : int { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

enum class GamepadButton : int {
  A, B, X, Y, LeftShoulder, RightShoulder, Back, Start, LeftStick, RightStick, Guide,
  DpadUp, DpadDown, DpadLeft, DpadRight, Count
};

// Names used in the input map: "LeftX" ... "TriggerRight", and "Triggers" (right minus left).
enum class GamepadAxisSource : int { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Triggers };
std::optional<GamepadAxisSource> GamepadAxisSourceFromName(std::string_view name);

}  // namespace engine
