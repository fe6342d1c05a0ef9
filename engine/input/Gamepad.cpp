/*
 * Turns the axis names of the input map into GamepadAxisSource values by searching a fixed table
 * in order; the match is exact and case sensitive, and any other text gives nullopt, which the
 * caller must handle.
 */
#include "engine/input/Gamepad.h"

#include <array>
#include <utility>

namespace engine {

std::optional<GamepadAxisSource> GamepadAxisSourceFromName(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, GamepadAxisSource>, 7> kNames{{
      {"LeftX", GamepadAxisSource::LeftX},
      {"LeftY", GamepadAxisSource::LeftY},
      {"RightX", GamepadAxisSource::RightX},
      {"RightY", GamepadAxisSource::RightY},
      {"TriggerLeft", GamepadAxisSource::TriggerLeft},
      {"TriggerRight", GamepadAxisSource::TriggerRight},
      {"Triggers", GamepadAxisSource::Triggers},
  }};
  for (const auto& [text, source] : kNames)
    if (text == name) return source;
  return std::nullopt;
}

}  // namespace engine
