/*
 * Handles device commands in two stages: BuildDeviceCommand turns argument words into a
 * ScriptCommand, and RunDeviceCommand later hands its values to InputScript. The verb decides what
 * the shared fields mean: number is the finger for touches and the value for a controller axis,
 * while numbers holds a screen point or an acceleration. Arguments are read by position without a
 * count check, so the caller must supply three words for touch and accelerometer commands and two
 * for a controller axis.
 */
#include "engine/automation/DeviceCommands.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/input/Gamepad.h"
#include "engine/input/InputScript.h"

namespace engine {
namespace {

// from_chars does not take a leading plus, so one is removed first. Comparing the end pointer
// refuses trailing text such as "1.5x", and isfinite refuses "inf" and "nan", which from_chars
// would accept.
bool Number(std::string_view text, double& out, std::string_view what, std::string& error) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
  if (ec == std::errc() && end == digits.data() + digits.size() && std::isfinite(out)) return true;
  error = fmt::format("'{}' is not {}", text, what);
  return false;
}

// The whole word must be a non-negative integer: "2" passes, while "2a" and "-1" are refused.
bool Finger(std::string_view text, ScriptCommand& c, std::string& error) {
  int finger = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), finger);
  if (ec != std::errc() || end != text.data() + text.size() || finger < 0) {
    error = fmt::format("'{}' is not a finger number (0, 1, ...)", text);
    return false;
  }
  c.target = std::string(text);
  c.number = finger;
  return true;
}

// The name lookup also knows Triggers, which is not among the axes a script may set.
bool PadAxisName(std::string_view text) {
  const auto source = GamepadAxisSourceFromName(text);
  return source && *source != GamepadAxisSource::Triggers;
}

}  // namespace

bool BuildDeviceCommand(ScriptVerb verb, const std::vector<std::string_view>& args, ScriptCommand& c,
                        std::string& error) {
  c.verb = verb;
  // RunDeviceCommand reads the first two entries before it looks at the verb, so they must exist
  // even for a controller axis, which leaves them at 0.
  c.numbers.assign(3, 0.0);
  switch (verb) {
    case ScriptVerb::TouchDown:
    case ScriptVerb::TouchMove:
    case ScriptVerb::TouchUp:
      // Evaluation stops at the first bad word, so the error describes that one.
      return Finger(args[0], c, error) && Number(args[1], c.numbers[0], "a screen x in pixels", error) &&
             Number(args[2], c.numbers[1], "a screen y in pixels", error);
    case ScriptVerb::Accelerometer:
      for (std::size_t i = 0; i < 3; ++i)
        if (!Number(args[i], c.numbers[i], "an acceleration in units of gravity", error)) return false;
      return true;
    case ScriptVerb::PadAxis:
      c.target = std::string(args[0]);
      if (!PadAxisName(c.target)) {
        error = fmt::format(
            "'{}' is not a controller axis (LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight)",
            c.target);
        return false;
      }
      return Number(args[1], c.number, "an axis value", error);
    default:
      error = "not a device command";
      return false;
  }
}

std::string RunDeviceCommand(const ScriptCommand& c, InputScript& input) {
  const Vector2 point{static_cast<float>(c.numbers.at(0)), static_cast<float>(c.numbers.at(1))};
  const int finger = static_cast<int>(c.number);
  switch (c.verb) {
    case ScriptVerb::TouchDown:
      if (!input.TouchDown(finger, point))
        return fmt::format("finger {} is already on the screen (lift it and run a frame first)", finger);
      return {};
    case ScriptVerb::TouchMove:
    case ScriptVerb::TouchUp: {
      const bool ok =
          c.verb == ScriptVerb::TouchMove ? input.TouchMove(finger, point) : input.TouchUp(finger, point);
      if (!ok) return fmt::format("finger {} is not on the screen (put it down with touch down)", finger);
      return {};
    }
    case ScriptVerb::Accelerometer:
      input.SetAcceleration({point.x, point.y, static_cast<float>(c.numbers.at(2))});
      return {};
    case ScriptVerb::PadAxis:
      if (!input.PadAxis(c.target, static_cast<float>(c.number)))
        return fmt::format("'{}' is not a controller axis", c.target);
      return {};
    default:
      return "not a device command";
  }
}

}  // namespace engine
