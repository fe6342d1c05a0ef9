#pragma once
// The script commands that act as a phone's or a game controller's hardware would: fingers on
// the screen, the device's tilt and the controller's sticks and triggers.
//
//   touch down|move|up FINGER X Y    a finger (0, 1, ...) at a point in screen pixels, origin
//                                    at the bottom left
//   accelerometer X Y Z              the device's acceleration in units of gravity (tilt)
//   pad AXIS VALUE                   a controller axis: LeftX, LeftY, RightX, RightY (-1..1),
//                                    TriggerLeft, TriggerRight (0..1)
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/ScriptCommand.h"

namespace engine {

class InputScript;

// Fills `command` from the argument words of a device command (`verb` is one of the device
// verbs); false with `error` set for a malformed argument.
bool BuildDeviceCommand(ScriptVerb verb, const std::vector<std::string_view>& args, ScriptCommand& command,
                        std::string& error);

// Carries out a parsed device command; empty on success, else why it could not be done.
std::string RunDeviceCommand(const ScriptCommand& command, InputScript& input);

}  // namespace engine
