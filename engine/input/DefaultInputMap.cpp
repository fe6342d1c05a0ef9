// The bindings the game ships with. Keyboard axes ramp at 3 units/s both ways and snap through
// zero; pad and keyboard buttons act at once (1000 units/s). Sticks get a 0.19 dead zone so a
// worn pad at rest does not read as input (the controller auto-detection looks for exact zeros).
#include "engine/input/InputMap.h"

namespace engine {

// Supplies the default bindings as JSON text: one "axes" array whose entries each tie a name to a
// pair of keys or buttons, a gamepad axis or a mouse axis. It only builds and returns a new string
// on each call, so parsing and reading devices happen elsewhere. A name is not a unique key:
// "Horizontal" and "Vertical" each appear twice, once for keys and once for a stick, so loading
// the entries into a map by name would lose one source. The reverse holds too, as one control can
// feed several names: Joystick1Button0 drives both "Submit" and "A".
std::string InputMap::DefaultJson() {
  // Everything up to the closing )json" is string data, so a C++ comment placed inside would
  // become part of the JSON, and a missing comma or misspelt key name still compiles. Fields
  // differ between entries: "Jump" gives no "dead" or "snap", and "RT" no "sensitivity". Rates are
  // per second: at 3, going from 0 to 1 takes a third of a second, or 20 frames of 0.05 at 60
  // frames per second, while 1000 covers that distance within a single frame. The stick clicks are
  // listed under two spellings, "Analogue" and "Analog", so a rebinding has to change both
  // entries.
  return R"json({
  "axes": [
    {"name": "Horizontal", "type": "keys", "positive": "RightArrow", "negative": "LeftArrow",
     "altPositive": "D", "altNegative": "A", "gravity": 3, "sensitivity": 3, "dead": 0.001, "snap": true},
    {"name": "Horizontal", "type": "gamepad", "axis": "LeftX", "dead": 0.19, "sensitivity": 1},
    {"name": "Vertical", "type": "keys", "positive": "UpArrow", "negative": "DownArrow",
     "altPositive": "W", "altNegative": "S", "gravity": 3, "sensitivity": 3, "dead": 0.001, "snap": true},
    {"name": "Vertical", "type": "gamepad", "axis": "LeftY", "dead": 0.19, "sensitivity": 1},
    {"name": "Jump", "type": "keys", "positive": "Space", "gravity": 1000, "sensitivity": 1000},
    {"name": "Fire1", "type": "keys", "positive": "LeftControl", "altPositive": "Mouse0", "gravity": 1000, "sensitivity": 1000},
    {"name": "Submit", "type": "keys", "positive": "Return", "altPositive": "Joystick1Button0", "gravity": 1000, "sensitivity": 1000},
    {"name": "Cancel", "type": "keys", "positive": "Escape", "altPositive": "Joystick1Button1", "gravity": 1000, "sensitivity": 1000},
    {"name": "Mouse X", "type": "mouse", "axis": "X", "sensitivity": 0.1, "dead": 0},
    {"name": "Mouse Y", "type": "mouse", "axis": "Y", "sensitivity": 0.1, "dead": 0},
    {"name": "Mouse ScrollWheel", "type": "mouse", "axis": "ScrollWheel", "sensitivity": 0.1, "dead": 0},
    {"name": "LeftAnalogHorizontal", "type": "gamepad", "axis": "LeftX", "dead": 0.19},
    {"name": "LeftAnalogVertical", "type": "gamepad", "axis": "LeftY", "dead": 0.19},
    {"name": "RightAnalogHorizontal", "type": "gamepad", "axis": "RightX", "dead": 0.19},
    {"name": "RightAnalogVertical", "type": "gamepad", "axis": "RightY", "dead": 0.19},
    {"name": "Triggers", "type": "gamepad", "axis": "Triggers", "dead": 0.05},
    {"name": "RT", "type": "gamepad", "axis": "TriggerRight", "dead": 0.05},
    {"name": "LT", "type": "gamepad", "axis": "TriggerLeft", "dead": 0.05},
    {"name": "DPadHorizontal", "type": "keys", "positive": "Joystick1Button14", "negative": "Joystick1Button13", "gravity": 1000, "sensitivity": 1000},
    {"name": "DPadVertical", "type": "keys", "positive": "Joystick1Button11", "negative": "Joystick1Button12", "gravity": 1000, "sensitivity": 1000},
    {"name": "A", "type": "keys", "positive": "Joystick1Button0", "gravity": 1000, "sensitivity": 1000},
    {"name": "B", "type": "keys", "positive": "Joystick1Button1", "gravity": 1000, "sensitivity": 1000},
    {"name": "X", "type": "keys", "positive": "Joystick1Button2", "gravity": 1000, "sensitivity": 1000},
    {"name": "Y", "type": "keys", "positive": "Joystick1Button3", "gravity": 1000, "sensitivity": 1000},
    {"name": "LB", "type": "keys", "positive": "Joystick1Button4", "gravity": 1000, "sensitivity": 1000},
    {"name": "RB", "type": "keys", "positive": "Joystick1Button5", "gravity": 1000, "sensitivity": 1000},
    {"name": "Back", "type": "keys", "positive": "Joystick1Button6", "gravity": 1000, "sensitivity": 1000},
    {"name": "Start", "type": "keys", "positive": "Joystick1Button7", "gravity": 1000, "sensitivity": 1000},
    {"name": "LeftAnalogueClick", "type": "keys", "positive": "Joystick1Button8", "gravity": 1000, "sensitivity": 1000},
    {"name": "LeftAnalogClick", "type": "keys", "positive": "Joystick1Button8", "gravity": 1000, "sensitivity": 1000},
    {"name": "RightAnalogueClick", "type": "keys", "positive": "Joystick1Button9", "gravity": 1000, "sensitivity": 1000},
    {"name": "RightAnalogClick", "type": "keys", "positive": "Joystick1Button9", "gravity": 1000, "sensitivity": 1000}
  ]
})json";
}

}  // namespace engine
