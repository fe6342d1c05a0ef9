/*
 * Plays the part of a device for an Input. Most calls go through the same Feed methods as real
 * hardware, so key, mouse and touch changes show after the next PollInput. Taps and scripted axes
 * instead reach into Input's private members, and a scripted axis value counts in reads at once
 * and lasts until ReleaseAxis. Calls that take a name return false when it cannot be resolved.
 */
#include "engine/input/InputScript.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// A name that resolves to None is refused like an unknown one, so callers get a real key or
// nothing.
std::optional<KeyCode> NamedKey(std::string_view name) {
  auto key = KeyCodeFromName(name);
  if (!key || *key == KeyCode::None) {
    Log::Error("unknown key name '{}'", name);
    return std::nullopt;
  }
  return key;
}

}  // namespace

void InputScript::KeyDown(KeyCode key) { input_.FeedKey(key, true); }
void InputScript::KeyUp(KeyCode key) { input_.FeedKey(key, false); }
// Only the press is fed here; the entry in tapsThisFrame_ makes PollInput send the release one
// poll after the press is seen.
void InputScript::KeyTap(KeyCode key) {
  input_.FeedKey(key, true);
  input_.tapsThisFrame_.push_back(key);
}

bool InputScript::KeyDown(std::string_view keyName) {
  auto key = NamedKey(keyName);
  if (key) KeyDown(*key);
  return key.has_value();
}
bool InputScript::KeyUp(std::string_view keyName) {
  auto key = NamedKey(keyName);
  if (key) KeyUp(*key);
  return key.has_value();
}
bool InputScript::KeyTap(std::string_view keyName) {
  auto key = NamedKey(keyName);
  if (key) KeyTap(*key);
  return key.has_value();
}

// The value is not clamped and competes with the real bindings by magnitude, so a scripted 0 does
// not silence a held key.
bool InputScript::SetAxis(std::string_view name, float value) {
  if (!input_.HasAxis(name)) {
    Log::Error("Input axis '{}' is not set up in the input map", name);
    return false;
  }
  input_.scriptedAxes_.insert_or_assign(std::string(name), value);
  return true;
}

void InputScript::ReleaseAxis(std::string_view name) {
  if (auto found = input_.scriptedAxes_.find(name); found != input_.scriptedAxes_.end())
    input_.scriptedAxes_.erase(found);
}

// Picks the first keys binding of that name with a positive key; alternative keys are not
// considered.
KeyCode InputScript::ButtonKey(std::string_view name) const {
  for (const auto& binding : input_.map().bindings)
    if (binding.name == name && binding.source == AxisSource::Keys && binding.positive != KeyCode::None)
      return binding.positive;
  Log::Error("Input button '{}' is not set up in the input map", name);
  return KeyCode::None;
}

bool InputScript::ButtonDown(std::string_view name) {
  const KeyCode key = ButtonKey(name);
  if (key != KeyCode::None) KeyDown(key);
  return key != KeyCode::None;
}
bool InputScript::ButtonUp(std::string_view name) {
  const KeyCode key = ButtonKey(name);
  if (key != KeyCode::None) KeyUp(key);
  return key != KeyCode::None;
}
bool InputScript::ButtonTap(std::string_view name) {
  const KeyCode key = ButtonKey(name);
  if (key != KeyCode::None) KeyTap(key);
  return key != KeyCode::None;
}

void InputScript::MouseMove(Vector2 position) { input_.FeedMousePosition(position); }
// Position and press reach the same poll, so the click is seen at the new position.
void InputScript::MousePress(Vector2 position, int button) {
  input_.FeedMousePosition(position);
  input_.FeedMouseButton(button, true);
}
void InputScript::MouseRelease(Vector2 position, int button) {
  input_.FeedMousePosition(position);
  input_.FeedMouseButton(button, false);
}

// Takes effect immediately, without waiting for a poll.
void InputScript::SetAcceleration(Vector3 gravityUnits) { input_.FeedAcceleration(gravityUnits); }

// A lifted finger stays in fingers_ until its end is reported, so presence alone does not mean it
// is down.
bool InputScript::FingerDown(int finger) const {
  const auto found = input_.fingers_.find(finger);
  return found != input_.fingers_.end() && !found->second.ended;
}

// Refuses an id still in fingers_, because a new Began would overwrite that record and its pending
// end would never be reported.
bool InputScript::TouchDown(int finger, Vector2 position) {
  // A finger lifted in this frame is still on its way up until the next frame.
  if (input_.fingers_.contains(finger)) return false;
  input_.FeedTouch(finger, position, TouchPhase::Began);
  return true;
}

bool InputScript::TouchMove(int finger, Vector2 position) {
  if (!FingerDown(finger)) return false;
  input_.FeedTouch(finger, position, TouchPhase::Moved);
  return true;
}

// Down and up before one poll show as Began in that poll and Ended in the next, after which the id
// is free again.
bool InputScript::TouchUp(int finger, Vector2 position) {
  if (!FingerDown(finger)) return false;
  input_.FeedTouch(finger, position, TouchPhase::Ended);
  return true;
}

bool InputScript::PadAxis(std::string_view axisName, float value) {
  const auto source = GamepadAxisSourceFromName(axisName);
  // "Triggers" is the input map's blend of the two triggers, not a physical axis.
  if (!source || *source == GamepadAxisSource::Triggers) return false;
  // The first axis value also connects the pad, so a script needs no separate step.
  if (!input_.gamepadConnected()) input_.FeedGamepadConnected(true);
  // With Triggers ruled out above, the remaining sources match GamepadAxis in order, which this
  // cast depends on.
  input_.FeedGamepadAxis(static_cast<GamepadAxis>(static_cast<int>(*source)), value);
  return true;
}

}  // namespace engine
