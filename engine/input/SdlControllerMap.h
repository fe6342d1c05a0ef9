#pragma once
// How SDL's game-controller layout (the same A/B/X/Y layout on every pad SDL knows) maps onto the
// engine's pad: buttons one to one, sticks with up positive, triggers 0..1. The names the game
// binds ("A", "Start", "LB", "RightAnalogueClick", "LeftAnalogHorizontal", "RT", ...) are
// attached to these in the input map.
#include <SDL.h>

#include <optional>

#include "engine/input/Gamepad.h"

namespace engine {

struct GamepadAxisValue {
  GamepadAxis axis;
  float value;
};

std::optional<GamepadButton> GamepadButtonFromSdl(Uint8 button);
// The axis and its value in engine terms; empty for axes the engine has no use for.
std::optional<GamepadAxisValue> GamepadAxisFromSdl(Uint8 axis, Sint16 value);

}  // namespace engine
