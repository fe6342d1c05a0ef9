/*
 * Plays the commands of a parsed script one after another against a running game and turns the
 * result into an exit status. Run hands each command to Execute, which picks a handler by verb; a
 * handler answers Next, Quit or Failed, and the first Failed ends the run. Only the frames, wait
 * and until commands call Step, so the others do their work between the frames that the runner
 * steps. The handlers share one target resolver, one log capture and the flag that tells that the
 * game has ended.
 */
#include "engine/automation/ScriptRunner.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

#include "engine/automation/AutomationHost.h"
#include "engine/automation/DeviceCommands.h"
#include "engine/automation/ScriptLexer.h"
#include "engine/automation/UiActions.h"
#include "engine/core/Operations.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

// Frames are counted in unscaled time, which sums float frame times (0.02f is a little under
// 0.02): ten microseconds of slack keep 25 frames of 0.02 s at half a second, and no frame is
// that short.
constexpr double kTimeSlack = 1e-5;

// Quoted text loses its quotes and escapes, while anything Unquote rejects is taken as it stands.
// So hello and "hello" both give hello, but "a" "b" keeps all four quotes, because it is two
// strings.
std::string TextArgument(const std::string& text) {
  return Unquote(text).value_or(text);
}

// Meant for text already known to parse: the parser's message is dropped, and text that fails
// becomes a default-constructed path that goes on to the resolver.
TargetPath MustParse(const std::string& text) {
  std::string error;
  return ParseTargetPath(text, error).value_or(TargetPath{});
}

}  // namespace

// The host and both streams are kept by reference and must outlive the runner. The resolver is
// given the world once, here, whereas the handlers ask the host for it again on each command.
ScriptRunner::ScriptRunner(AutomationHost& host, std::ostream& out, std::ostream& diagnostics)
    : host_(host), resolver_(host.world()), out_(out), diagnostics_(diagnostics) {}

int ScriptRunner::Run(std::string_view scriptText) {
  return Run(ParseScript(scriptText));
}

// An empty script succeeds, and so does one that stops at quit, whatever lines follow it.
int ScriptRunner::Run(const ParsedScript& script) {
  if (script.error) {
    diagnostics_ << "malformed script: " << *script.error << std::endl;
    return kScriptMalformed;
  }
  for (std::size_t i = 0; i < script.commands.size(); ++i) {
    const ScriptCommand& command = script.commands[i];
    // A handler whose Step fails already returns Failed, so within one run the loop does not get
    // here with the flag set. It matters when the same runner is given another script after the
    // game ended: then only quit is let through.
    if (gameEnded_ && command.verb != ScriptVerb::Quit) {
      Fail(command, "the game ended before this line could run");
      return kScriptFailed;
    }
    Outcome outcome = Execute(command);
    // Flushed after each command, failed ones included, so that a reader of the output has all
    // earlier results before the next command starts, even if that one takes long.
    out_.flush();
    if (outcome == Outcome::Failed) return kScriptFailed;
    if (outcome == Outcome::Quit) break;
  }
  return kScriptSucceeded;
}

// False means there is no game left to step, either since before or because this very frame ended
// it. The flag is never reset, so StepFrame is not called again once it has returned false.
bool ScriptRunner::Step() {
  if (gameEnded_) return false;
  if (!host_.StepFrame()) gameEnded_ = true;
  return !gameEnded_;
}

// Returns Failed so that a handler can report and leave in one statement. The command's line
// number and source text come before the message.
ScriptRunner::Outcome ScriptRunner::Fail(const ScriptCommand& command, const std::string& message) {
  diagnostics_ << fmt::format("line {}: {}: {}", command.line, command.source, message) << std::endl;
  return Outcome::Failed;
}

ScriptRunner::Outcome ScriptRunner::Execute(const ScriptCommand& c) {
  World& world = host_.world();
  // There is no default label, so a compiler that checks enum switches can point out a verb added
  // without a case here. A value outside the listed verbs falls through to the failure at the end.
  switch (c.verb) {
    case ScriptVerb::Load: {
      std::string error;
      if (!host_.LoadScene(c.target, error)) return Fail(c, error);
      return Outcome::Next;
    }
    case ScriptVerb::Frames:
      return Frames(c, static_cast<long long>(c.number));
    case ScriptVerb::Wait:
      return Wait(c, c.number);
    case ScriptVerb::Until:
      return Until(c);
    case ScriptVerb::PrefSet:
    case ScriptVerb::PrefGet:
    case ScriptVerb::PrefDelete:
    case ScriptVerb::PrefClear:
      return Pref(c);
    case ScriptVerb::KeyDown:
    case ScriptVerb::KeyUp:
    case ScriptVerb::KeyTap:
    case ScriptVerb::Axis:
    case ScriptVerb::AxisRelease:
    case ScriptVerb::ButtonDown:
    case ScriptVerb::ButtonUp:
    case ScriptVerb::ButtonTap:
      return InputCommand(c);
    case ScriptVerb::TouchDown:
    case ScriptVerb::TouchMove:
    case ScriptVerb::TouchUp:
    case ScriptVerb::Accelerometer:
    case ScriptVerb::PadAxis:
      // Device and UI commands report through a string, where empty means success.
      if (std::string error = RunDeviceCommand(c, world.System<Input>().Script()); !error.empty())
        return Fail(c, error);
      return Outcome::Next;
    case ScriptVerb::Click:
    case ScriptVerb::Slide:
      return Ui(c);
    case ScriptVerb::Get:
    case ScriptVerb::Set:
    case ScriptVerb::Call:
      return Member(c);
    case ScriptVerb::Expect:
      return Expect(c);
    case ScriptVerb::LogExpect:
    case ScriptVerb::LogClear:
      return LogCommand(c);
    case ScriptVerb::Host:
      return Host(c);
    case ScriptVerb::Screenshot: {
      std::string error;
      if (!host_.Screenshot(c.target, error)) return Fail(c, error);
      return Outcome::Next;
    }
    case ScriptVerb::Echo:
      out_ << TextArgument(c.valueText) << '\n';
      return Outcome::Next;
    case ScriptVerb::Quit:
      // This only asks the world to quit; no frame is stepped here. The Quit outcome then ends the
      // loop in Run, with the status for success.
      world.RequestQuit();
      return Outcome::Quit;
  }
  return Fail(c, "unknown command");
}

ScriptRunner::Outcome ScriptRunner::Member(const ScriptCommand& c) {
  TargetResult result;
  // Set and call pass the value text on raw, quotes included, unlike echo or log expect. A call
  // written without a value passes nullopt, which keeps it apart from a call with an empty text.
  if (c.verb == ScriptVerb::Get)
    result = resolver_.Get(MustParse(c.target));
  else if (c.verb == ScriptVerb::Set)
    result = resolver_.Set(MustParse(c.target), c.valueText);
  else
    result = resolver_.Call(MustParse(c.target),
                            c.hasValue ? std::optional<std::string>(c.valueText) : std::nullopt);
  if (!result.ok()) return Fail(c, result.error);
  // A get prints its value; a call prints its result when it has one.
  if (c.verb != ScriptVerb::Set && result.value) out_ << c.target << " = " << Print(*result.value) << '\n';
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::LogCommand(const ScriptCommand& c) {
  if (c.verb == ScriptVerb::LogClear) {
    log_.Clear();
    return Outcome::Next;
  }
  const std::string text = TextArgument(c.valueText);
  // The search covers what was captured since the last clear, and nothing here clears a match. To
  // require a second occurrence, a script needs a log clear in between.
  if (log_.Contains(text)) return Outcome::Next;
  return Fail(c, fmt::format("no log line containing \"{}\" since {} ({} lines logged)", text,
                             "the start or the last log clear", log_.entries().size()));
}

// A count of zero or less steps nothing. The message counts the frames finished before the one
// that ended the game: if the third of 10 ends it, i is 2 and the text says 2 of 10.
ScriptRunner::Outcome ScriptRunner::Frames(const ScriptCommand& c, long long count) {
  for (long long i = 0; i < count; ++i)
    if (!Step()) return Fail(c, fmt::format("the game ended after {} of {} frames", i, count));
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Wait(const ScriptCommand& c, double seconds) {
  // The end is fixed once, so the wait stops at the first frame that reaches it: 0.5 s with frames
  // of 0.3 s takes two frames. A wait of 0 puts the end just before now and steps nothing.
  const double end = host_.world().time().unscaledTimeAsDouble() + seconds - kTimeSlack;
  while (host_.world().time().unscaledTimeAsDouble() < end)
    if (!Step()) return Fail(c, "the game ended while waiting");
  return Outcome::Next;
}

// A false result has two meanings. With error unset the comparison was made and failed, and detail
// holds the actual value; with error set it could not be made, and detail holds the reason.
bool ScriptRunner::Holds(const ScriptCommand& c, std::string& detail, bool& error) {
  error = false;
  const TargetPath target = MustParse(c.target);
  TargetResult actual = resolver_.Get(target);
  const std::string expectedText = TextArgument(c.valueText);

  // A preference compares with `missing` by its presence.
  if (target.kind == TargetPath::Kind::Pref && c.valueText == "missing" &&
      (c.op == CompareOp::Equal || c.op == CompareOp::NotEqual)) {
    // Any failed lookup counts as missing here and is not an error. The test uses the raw text, so
    // a quoted "missing" goes on to be compared as a string. For != on an absent key, false ==
    // true gives false.
    const bool missing = !actual.ok();
    detail = missing ? "missing" : Print(*actual.value);
    return (c.op == CompareOp::Equal) == missing;
  }
  if (!actual.ok()) {
    detail = actual.error;
    error = true;
    return false;
  }
  std::string parseError;
  // The kind of the actual value decides how the text is read: 5 becomes an int against an int and
  // the string 5 against a string.
  auto expected = ParseLike(*actual.value, c.valueText, &parseError);
  if (!expected) {
    detail = fmt::format("{} (the value is {})", parseError, Print(*actual.value));
    error = true;
    return false;
  }
  // The operator is dereferenced unchecked, so expect and until commands must carry one.
  CompareResult compared = Compare(*actual.value, *c.op, *expected);
  detail = compared.error.empty() ? Print(*actual.value) : compared.error;
  error = !compared.error.empty();
  (void)expectedText;
  return compared.holds;
}

// Checks once, without stepping a frame; until is the form that waits.
ScriptRunner::Outcome ScriptRunner::Expect(const ScriptCommand& c) {
  std::string detail;
  bool error = false;
  if (Holds(c, detail, error)) return Outcome::Next;
  if (error) return Fail(c, detail);
  return Fail(
      c, fmt::format("expected {} {} {}, actual {}", c.target, CompareOpText(*c.op), c.valueText, detail));
}

ScriptRunner::Outcome ScriptRunner::Until(const ScriptCommand& c) {
  // Held as a reference because the loop below needs the clock to move on with each Step.
  const Time& time = host_.world().time();
  const double start = time.unscaledTimeAsDouble();
  std::string detail;
  bool error = false;
  while (true) {
    // The condition is tested before the time, so a timeout of 0 still tests once and the state
    // after the last frame is tested too. With 0.5 s and frames of 0.02 s that makes 26 tests
    // around 25 frames. An error does not stop the loop, since the target may appear later.
    if (Holds(c, detail, error)) return Outcome::Next;
    const double elapsed = time.unscaledTimeAsDouble() - start;
    if (elapsed >= c.number - kTimeSlack) break;
    if (!Step()) return Fail(c, "the game ended while waiting for the condition");
  }
  // A target that is still missing at the timeout is reported as what it is.
  // Elapsed time to the millisecond: frame times do not add up to round numbers in binary.
  const double elapsed = std::round((time.unscaledTimeAsDouble() - start) * 1000.0) / 1000.0;
  return Fail(
      c, fmt::format("{} {} {} did not hold within {} s (after {} s {}{})", c.target, CompareOpText(*c.op),
                     c.valueText, c.number, elapsed, error ? "still: " : "the value was ", detail));
}

ScriptRunner::Outcome ScriptRunner::Pref(const ScriptCommand& c) {
  PrefStore& store = host_.world().System<Prefs>().store();
  bool ok = true;
  switch (c.verb) {
    case ScriptVerb::PrefSet: {
      ScriptValue value;
      // There is no current value to take the kind from, so a sample such as 0.0f tells ParseLike
      // how to read the text.
      switch (c.prefKind) {
        case PrefKind::Int:
          ok = store.SetInt(c.target, *ParseLike(ScriptValue(0), c.valueText, nullptr)->as<int>());
          break;
        case PrefKind::Float:
          ok = store.SetFloat(
              c.target, static_cast<float>(ParseLike(ScriptValue(0.0f), c.valueText, nullptr)->number()));
          break;
        case PrefKind::String:
          ok = store.SetString(c.target, TextArgument(c.valueText));
          break;
      }
      break;
    }
    case ScriptVerb::PrefGet: {
      // An absent key is a normal answer and the script goes on. It prints without an equals sign,
      // so it differs from a stored string "missing", which Print puts in quotes.
      auto stored = store.Find(c.target);
      if (!stored)
        out_ << c.target << " missing\n";
      else
        out_ << c.target << " = "
             << Print(std::visit([](const auto& v) -> ScriptValue { return v; }, *stored)) << '\n';
      break;
    }
    case ScriptVerb::PrefDelete:
      ok = store.DeleteKey(c.target);
      break;
    case ScriptVerb::PrefClear:
      ok = store.DeleteAll();
      break;
    default:
      break;
  }
  if (!ok) return Fail(c, "the preference store could not be written");
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::InputCommand(const ScriptCommand& c) {
  InputScript& input = host_.world().System<Input>().Script();
  bool ok = true;
  switch (c.verb) {
    case ScriptVerb::KeyDown:
      ok = input.KeyDown(std::string_view(c.target));
      break;
    case ScriptVerb::KeyUp:
      ok = input.KeyUp(std::string_view(c.target));
      break;
    case ScriptVerb::KeyTap:
      ok = input.KeyTap(std::string_view(c.target));
      break;
    case ScriptVerb::Axis:
      ok = input.SetAxis(c.target, static_cast<float>(c.number));
      break;
    // Releasing gives no result to check, so ok stays true and this verb cannot fail here.
    case ScriptVerb::AxisRelease:
      input.ReleaseAxis(c.target);
      break;
    case ScriptVerb::ButtonDown:
      ok = input.ButtonDown(c.target);
      break;
    case ScriptVerb::ButtonUp:
      ok = input.ButtonUp(c.target);
      break;
    case ScriptVerb::ButtonTap:
      ok = input.ButtonTap(c.target);
      break;
    default:
      break;
  }
  if (!ok) {
    // Only verbs that can clear ok need a noun. Once keys and axis are ruled out, the three button
    // verbs remain.
    const bool isAxis = c.verb == ScriptVerb::Axis;
    const bool isKey =
        c.verb == ScriptVerb::KeyDown || c.verb == ScriptVerb::KeyUp || c.verb == ScriptVerb::KeyTap;
    return Fail(c, fmt::format("'{}' is not {} of this game's input map", c.target,
                               isKey    ? "a key"
                               : isAxis ? "an axis"
                                        : "a button"));
  }
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Ui(const ScriptCommand& c) {
  std::string error;
  SceneObject* object = resolver_.FindObject(MustParse(c.target), error);
  if (!object) return Fail(c, error);
  error =
      c.verb == ScriptVerb::Click ? ClickButton(*object) : SlideSlider(*object, static_cast<float>(c.number));
  if (!error.empty()) return Fail(c, error);
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Host(const ScriptCommand& c) {
  SceneObject* object = host_.world().Find(c.target);
  if (!object) return Fail(c, fmt::format("there is no active object named '{}'", c.target));
  // Copied before the call is delivered, because the operation may run game code that destroys the
  // object, and the failure message still needs the path.
  const std::string path = object->Path();
  // The call is addressed by name, not by the object found above. That lookup separates the two
  // failures: no such object, or an object on which nothing took the operation.
  if (host_.DeliverHostCall(c.target, c.operation, TextArgument(c.valueText)) == 0)
    return Fail(c, fmt::format("no component of {} has an operation '{}'", path, c.operation));
  return Outcome::Next;
}

}  // namespace engine
