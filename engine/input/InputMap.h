#pragma once
// The named axes and buttons of the game ("Horizontal", "Jump", "RT", "A", ...). Several bindings
// may share a name; the axis then reads the binding with the largest magnitude and the button is
// held when any of its keys is. The map comes from the "input" section of project.json:
//
//   "input": { "axes": [
//     {"name": "Horizontal", "type": "keys", "positive": "RightArrow", "negative": "LeftArrow",
//      "altPositive": "D", "altNegative": "A", "gravity": 3, "sensitivity": 3, "dead": 0.001,
//      "snap": true, "invert": false},
//     {"name": "Horizontal", "type": "gamepad", "axis": "LeftX", "dead": 0.19, "sensitivity": 1},
//     {"name": "Mouse X", "type": "mouse", "axis": "X", "sensitivity": 0.1},
//     {"name": "A", "type": "keys", "positive": "Joystick1Button0", "gravity": 1000, "sensitivity": 1000}
//   ] }
//
// Key names are those of KeyCodeFromName; gamepad axes LeftX, LeftY, RightX, RightY, TriggerLeft,
// TriggerRight, Triggers; mouse axes X, Y, ScrollWheel. Omitted numbers take the defaults below.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class AxisSource { Keys, Gamepad, Mouse };
enum class MouseAxis { X, Y, ScrollWheel };

struct AxisBinding {
  std::string name;
  AxisSource source = AxisSource::Keys;
  KeyCode positive = KeyCode::None;
  KeyCode negative = KeyCode::None;
  KeyCode altPositive = KeyCode::None;
  KeyCode altNegative = KeyCode::None;
  float gravity = 3.0f;      // units per second back to 0 once the keys are let go
  float sensitivity = 3.0f;  // keys: units per second towards the target; others: a scale (default 1)
  float dead = 0.001f;       // magnitudes below this read 0
  bool snap = true;          // pressing the opposite key jumps to 0 before ramping on
  bool invert = false;
  GamepadAxisSource gamepadAxis = GamepadAxisSource::LeftX;
  MouseAxis mouseAxis = MouseAxis::X;
};

class InputMap {
 public:
  std::vector<AxisBinding> bindings;

  bool Has(std::string_view name) const;

  // Parses the "input" section; an entry with an unknown key or axis name is logged with its
  // index and skipped, so one typo does not cost every other binding. Empty on a wrong shape.
  // `file` names the section's file in messages.
  static std::optional<InputMap> FromJson(const nlohmann::json& section,
                                          std::string_view file = "project.json");
  // The bindings the game ships with, used when project.json has no "input" section.
  static InputMap Default();
  // The default map as the JSON text of an "input" section.
  static std::string DefaultJson();
};

}  // namespace engine
