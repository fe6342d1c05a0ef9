#pragma once
// One parsed script line. The parser checks every shape and literal it can without running the
// game, so that a malformed line anywhere in a script is reported before the first line runs.
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/ScriptCompare.h"

namespace engine {

enum class ScriptVerb {
  Load,
  Frames,
  Wait,
  Until,
  PrefSet,
  PrefGet,
  PrefDelete,
  PrefClear,
  KeyDown,
  KeyUp,
  KeyTap,
  Axis,
  AxisRelease,
  ButtonDown,
  ButtonUp,
  ButtonTap,
  TouchDown,
  TouchMove,
  TouchUp,
  Accelerometer,
  PadAxis,
  Click,
  Slide,
  Get,
  Set,
  Call,
  Expect,
  LogExpect,
  LogClear,
  Host,
  Screenshot,
  Echo,
  Quit,
};

enum class PrefKind { Int, Float, String };

struct ScriptCommand {
  int line = 0;        // 1-based line number in the script
  std::string source;  // the line as written, without its comment
  ScriptVerb verb = ScriptVerb::Echo;

  std::string target;     // TARGET, PATH, KEY, key or axis or button NAME, OBJECT, SCENE, FILE
  std::string operation;  // host OPERATION
  std::optional<CompareOp> op;
  std::string valueText;  // VALUE / ARG / TEXT as written (quotes kept, for typed reading)
  bool hasValue = false;  // call: whether an ARG was given
  double number = 0;      // frames N, wait / until SECONDS, axis VALUE, touch FINGER, pad VALUE
  std::vector<double> numbers;  // touch X Y, accelerometer X Y Z
  PrefKind prefKind = PrefKind::Int;
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  // The first malformed line: "line 4: until needs TARGET OP VALUE SECONDS".
  std::optional<std::string> error;
  int errorLine = 0;
};

// Parses a whole script. Blank lines and comments produce no command.
ParsedScript ParseScript(std::string_view text);

// Parses one line (number `line`); the error names the problem without the line number.
std::optional<ScriptCommand> ParseScriptLine(std::string_view text, int line, std::string& error);

// The usage lines of every command, for messages and --help style listings.
std::vector<std::string> ScriptCommandUsage();

}  // namespace engine
