#pragma once
// Scripted input for the automation runner and tests: the same raw changes a player's devices
// would make, by name. A tap is down in the next frame and up in the one after it.
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Input;

class InputScript {
 public:
  explicit InputScript(Input& input) : input_(input) {}

  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  void KeyTap(KeyCode key);
  // By key name ("W", "Return", "LeftShift"); false (and an error logged) for an unknown name.
  bool KeyDown(std::string_view keyName);
  bool KeyUp(std::string_view keyName);
  bool KeyTap(std::string_view keyName);

  // Holds the named axis at `value` as a stick would, until released; false for an unknown axis.
  bool SetAxis(std::string_view name, float value);
  void ReleaseAxis(std::string_view name);

  // Presses the keys bound to the named button (a pad button for "A", "Start", ...), so
  // everything that looks at those keys sees the press too. False for an unknown button.
  bool ButtonDown(std::string_view name);
  bool ButtonUp(std::string_view name);
  bool ButtonTap(std::string_view name);

  // Pointer in screen pixels, origin at the bottom left.
  void MouseMove(Vector2 position);
  void MousePress(Vector2 position, int button = 0);
  void MouseRelease(Vector2 position, int button = 0);

  void SetAcceleration(Vector3 gravityUnits);

  // A finger on the screen, in pixels with the origin at the bottom left: put down, moved, lifted.
  // False when the finger is already down, or lifted in this frame (TouchDown), or is not down
  // (TouchMove, TouchUp).
  bool TouchDown(int finger, Vector2 position);
  bool TouchMove(int finger, Vector2 position);
  bool TouchUp(int finger, Vector2 position);

  // Moves one physical axis of the first game controller ("LeftX", "LeftY", "RightX", "RightY",
  // "TriggerLeft", "TriggerRight"), which is plugged in from then on; the input map turns it into
  // the named axes ("Horizontal", "RT", ...). False for an unknown axis name.
  bool PadAxis(std::string_view axisName, float value);

 private:
  KeyCode ButtonKey(std::string_view name) const;
  bool FingerDown(int finger) const;
  Input& input_;
};

}  // namespace engine
