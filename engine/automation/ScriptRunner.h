#pragma once
// Runs an automation script against a running game. Output goes to `out` (one line per get,
// call result, pref get and echo), failures and malformed lines to `diagnostics`.
//
// Exit status: 0 when the script ends (or quits), 1 at the first failed expect or until or any
// command that cannot be carried out (a missing object, type or member), 2 for a malformed line,
// reported before anything runs.
#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/automation/ScriptCommand.h"
#include "engine/automation/TargetResolver.h"
#include "engine/core/Log.h"

namespace engine {

class AutomationHost;

inline constexpr int kScriptSucceeded = 0;
inline constexpr int kScriptFailed = 1;
inline constexpr int kScriptMalformed = 2;

class ScriptRunner {
 public:
  // The log capture starts here: construct the runner before the first scene loads so that
  // `log expect` sees everything the run logged.
  ScriptRunner(AutomationHost& host, std::ostream& out, std::ostream& diagnostics);

  int Run(std::string_view scriptText);
  int Run(const ParsedScript& script);

  const LogCapture& log() const { return log_; }

 private:
  enum class Outcome { Next, Quit, Failed };

  Outcome Execute(const ScriptCommand& command);
  Outcome Frames(const ScriptCommand& command, long long count);
  Outcome Wait(const ScriptCommand& command, double seconds);
  Outcome Until(const ScriptCommand& command);
  Outcome Expect(const ScriptCommand& command);
  Outcome Pref(const ScriptCommand& command);
  Outcome InputCommand(const ScriptCommand& command);
  Outcome Host(const ScriptCommand& command);
  Outcome Ui(const ScriptCommand& command);
  Outcome Member(const ScriptCommand& command);      // get, set, call
  Outcome LogCommand(const ScriptCommand& command);  // log expect, log clear

  // Evaluates TARGET OP VALUE; `detail` says what was found when it does not hold.
  bool Holds(const ScriptCommand& command, std::string& detail, bool& error);
  Outcome Fail(const ScriptCommand& command, const std::string& message);
  bool Step();

  AutomationHost& host_;
  TargetResolver resolver_;
  std::ostream& out_;
  std::ostream& diagnostics_;
  LogCapture log_;
  bool gameEnded_ = false;
};

}  // namespace engine
