/*
 * Turns script text into ScriptCommand records, stopping at the first malformed line. ParseScript
 * cuts the text into lines and hands each to ParseScriptLine, which lexes it, finds the row of the
 * Shapes table that matches the command word and mode, checks the argument count and runs that
 * row's builder. The builder checks the arguments and copies them into the command. The error
 * string carries the outcome: a line that yields neither command nor error is taken as blank or a
 * comment, so a builder that fails has to set it.
 */
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>

#include "engine/automation/DeviceCommands.h"
#include "engine/automation/ScriptCommand.h"
#include "engine/automation/ScriptLexer.h"
#include "engine/automation/ScriptValue.h"
#include "engine/automation/TargetPath.h"
#include "engine/input/KeyCode.h"

namespace engine {
namespace {

// The words after the command (and its mode word), with the line to take "the rest" from.
struct Args {
  // Held by reference, and the words are views into the script text, so both must outlive the
  // Args; builders copy what they keep into strings.
  const LexedLine& lexed;
  std::size_t first;  // index of the first argument word

  // Cannot wrap below zero, because ParseScriptLine sets first to 2 only once a second word is
  // known to exist.
  std::size_t count() const { return lexed.words.size() - first; }
  std::string_view word(std::size_t i) const { return lexed.words[first + i].text; }
  // The text from argument i to the end of the line.
  std::string_view rest(std::size_t i) const { return lexed.code.substr(lexed.words[first + i].offset); }
  // The text from argument i up to (not including) argument j.
  std::string_view span(std::size_t i, std::size_t j) const {
    std::size_t begin = lexed.words[first + i].offset;
    // Ends after the last character of argument j - 1, so j must be greater than i; blanks between
    // the words stay as written.
    std::size_t end = lexed.words[first + j - 1].offset + lexed.words[first + j - 1].text.size();
    return lexed.code.substr(begin, end - begin);
  }
};

using Build = std::function<bool(const Args&, ScriptCommand&, std::string&)>;

struct CommandShape {
  std::string_view word;
  std::string_view mode;   // second word for commands with modes ("pref set"), else empty
  std::string_view usage;  // the argument shape, for messages
  std::size_t minArgs;
  std::size_t maxArgs;  // SIZE_MAX: the last argument runs to the end of the line
  // Runs after the argument count has been checked, so it may read the first minArgs words without
  // a test. It must return false with the error set, or true with the error still empty, since
  // ParseScript stops on any error text.
  Build build;
};

// The largest size_t doubles as a flag: ParseScriptLine skips the upper limit when it sees it.
constexpr std::size_t kRest = static_cast<std::size_t>(-1);

bool ReadNumber(std::string_view text, double& out) {
  // from_chars does not accept a leading plus, so it is dropped here to let "+0.5" through.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole word has to be consumed, which rejects "3s"; isfinite rejects "inf" and "nan", which
  // from_chars reads as numbers.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// A script that waits longer than a day of game time would never end in practice.
constexpr double kLongestWait = 86400;

bool Seconds(std::string_view text, double& out, std::string& error, bool positive) {
  // The limits matter at the edges: 0 passes for wait but not for until, and 86400 itself is still
  // accepted.
  if (!ReadNumber(text, out) || out < 0 || (positive && out == 0) || out > kLongestWait) {
    error = fmt::format("'{}' is not a {} number of seconds up to {}", text,
                        positive ? "positive" : "non-negative", kLongestWait);
    return false;
  }
  return true;
}

bool Comparison(std::string_view text, ScriptCommand& c, std::string& error) {
  c.op = CompareOpFromText(text);
  if (!c.op) error = fmt::format("'{}' is not a comparison (== != < <= > >= ~)", text);
  return c.op.has_value();
}

bool KeyName(std::string_view text, ScriptCommand& c, std::string& error) {
  c.target = WordText(text);
  if (KeyCodeFromName(c.target)) return true;
  error = fmt::format("'{}' is not a key name (W, Return, Escape, LeftShift, Space, ...)", c.target);
  return false;
}

// A target may be written with quotes around a part that holds blanks: "/Canvas/Play Button":Button.
std::string TargetText(std::string_view word) {
  // Quotes are dropped and the text between them joined to the rest, so "/Canvas/Play
  // Button":Button becomes /Canvas/Play Button:Button. A backslash escapes only inside quotes;
  // outside it is kept.
  std::string out;
  bool quoted = false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (c == '"')
      quoted = !quoted;
    else if (quoted && c == '\\' && i + 1 < word.size())
      out += word[++i];
    else
      out += c;
  }
  return out;
}

// Checks the target's shape now, so that a typo fails before the script runs.
bool Target(std::string_view word, ScriptCommand& c, std::string& error, bool objectOnly = false) {
  c.target = TargetText(word);
  auto target = ParseTargetPath(c.target, error);
  if (!target) return false;
  // click and slide pass objectOnly, so a target of any other kind is refused even though its
  // shape parsed.
  if (objectOnly && target->kind != TargetPath::Kind::Object) {
    error = fmt::format("'{}' is not an object (a PATH, tag:NAME or type:TYPE)", c.target);
    return false;
  }
  return true;
}

Build Simple(ScriptVerb verb) {
  return [verb](const Args&, ScriptCommand& c, std::string&) {
    c.verb = verb;
    return true;
  };
}

Build WithTarget(ScriptVerb verb, bool objectOnly = false) {
  return [verb, objectOnly](const Args& a, ScriptCommand& c, std::string& error) {
    c.verb = verb;
    return Target(a.word(0), c, error, objectOnly);
  };
}

Build WithText(ScriptVerb verb) {
  return [verb](const Args& a, ScriptCommand& c, std::string&) {
    c.verb = verb;
    // echo may stand alone, and rest(0) would then index past the last word.
    c.valueText = a.count() ? std::string(a.rest(0)) : std::string();
    return true;
  };
}

Build Key(ScriptVerb verb) {
  return [verb](const Args& a, ScriptCommand& c, std::string& error) {
    c.verb = verb;
    return KeyName(a.word(0), c, error);
  };
}

// Also builds load, pref get and pref delete: it takes one word, unquoted, and does not check that
// the name exists.
Build Button(ScriptVerb verb) {
  return [verb](const Args& a, ScriptCommand& c, std::string&) {
    c.verb = verb;
    c.target = WordText(a.word(0));
    return true;
  };
}

// Touches, tilt and controller axes parse in DeviceCommands.cpp.
Build Device(ScriptVerb verb) {
  return [verb](const Args& a, ScriptCommand& c, std::string& error) {
    std::vector<std::string_view> words;
    for (std::size_t i = 0; i < a.count(); ++i) words.push_back(a.word(i));
    return BuildDeviceCommand(verb, words, c, error);
  };
}

Build PrefSetBuild() {
  return [](const Args& a, ScriptCommand& c, std::string& error) {
    c.verb = ScriptVerb::PrefSet;
    std::string_view kind = a.word(0);
    c.target = WordText(a.word(1));
    c.valueText = std::string(a.rest(2));
    if (kind == "int") {
      c.prefKind = PrefKind::Int;
      // The zero tells ParseLike which kind to read. The parsed value is dropped after the check,
      // and valueText keeps the text as written.
      auto v = ParseLike(ScriptValue(0), c.valueText, &error);
      if (!v || !v->is<int>()) {
        if (v) error = fmt::format("'{}' is not an int", c.valueText);
        return false;
      }
    } else if (kind == "float") {
      c.prefKind = PrefKind::Float;
      if (!ParseLike(ScriptValue(0.0f), c.valueText, &error)) return false;
    } else if (kind == "string") {
      c.prefKind = PrefKind::String;
    } else {
      error = fmt::format("'{}' is not a preference type (int, float or string)", kind);
      return false;
    }
    return true;
  };
}

// The builders of the commands with arguments of their own shape.
bool BuildFrames(const Args& a, ScriptCommand& c, std::string& error) {
  c.verb = ScriptVerb::Frames;
  int n = 0;
  auto text = a.word(0);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // "2.5" fails because from_chars stops at the dot, and a count too large for an int fails
  // through ec.
  if (ec != std::errc() || end != text.data() + text.size() || n < 0) {
    error = fmt::format("'{}' is not a non-negative whole number of frames", text);
    return false;
  }
  c.number = n;
  return true;
}

bool BuildWait(const Args& a, ScriptCommand& c, std::string& error) {
  c.verb = ScriptVerb::Wait;
  return Seconds(a.word(0), c.number, error, false);
}

bool BuildUntil(const Args& a, ScriptCommand& c, std::string& error) {
  c.verb = ScriptVerb::Until;
  if (!Target(a.word(0), c, error)) return false;
  if (!Comparison(a.word(1), c, error)) return false;
  // The last word is the time limit and everything between it and the operator is the value: in
  // "until T == Level 2 done 5" the six arguments give span(2, 5), "Level 2 done", and 5 seconds.
  c.valueText = std::string(a.span(2, a.count() - 1));
  return Seconds(a.word(a.count() - 1), c.number, error, true);
}

bool BuildAxis(const Args& a, ScriptCommand& c, std::string& error) {
  c.target = WordText(a.word(0));
  if (a.word(1) == "release") {
    c.verb = ScriptVerb::AxisRelease;
    return true;
  }
  c.verb = ScriptVerb::Axis;
  if (!ReadNumber(a.word(1), c.number)) {
    error = fmt::format("'{}' is not an axis value (a number, or release)", a.word(1));
    return false;
  }
  return true;
}

bool BuildSlide(const Args& a, ScriptCommand& c, std::string& error) {
  c.verb = ScriptVerb::Slide;
  if (!Target(a.word(0), c, error, true)) return false;
  c.valueText = std::string(a.word(1));
  if (!ReadNumber(a.word(1), c.number)) {
    error = fmt::format("'{}' is not a slider value", a.word(1));
    return false;
  }
  return true;
}

bool BuildSet(const Args& a, ScriptCommand& c, std::string& error) {
  c.verb = ScriptVerb::Set;
  c.valueText = std::string(a.rest(1));
  return Target(a.word(0), c, error);
}

bool BuildCall(const Args& a, ScriptCommand& c, std::string& error) {
  c.verb = ScriptVerb::Call;
  // Records whether an argument was given, as rest(1) may only be read when a second word exists.
  c.hasValue = a.count() > 1;
  if (c.hasValue) c.valueText = std::string(a.rest(1));
  return Target(a.word(0), c, error);
}

bool BuildExpect(const Args& a, ScriptCommand& c, std::string& error) {
  c.verb = ScriptVerb::Expect;
  c.valueText = std::string(a.rest(2));
  return Target(a.word(0), c, error) && Comparison(a.word(1), c, error);
}

bool BuildHost(const Args& a, ScriptCommand& c, std::string&) {
  c.verb = ScriptVerb::Host;
  c.target = WordText(a.word(0));
  c.operation = WordText(a.word(1));
  c.valueText = std::string(a.rest(2));
  c.hasValue = true;
  return true;
}

bool BuildScreenshot(const Args& a, ScriptCommand& c, std::string& error) {
  c.verb = ScriptVerb::Screenshot;
  c.target = WordText(a.word(0));
  // Five characters is the shortest name with something before ".png". The size test has to come
  // first, as size() - 4 would wrap on a name under four characters and substr would throw. The
  // match is case-sensitive.
  if (c.target.size() < 5 || c.target.substr(c.target.size() - 4) != ".png") {
    error = fmt::format("'{}' is not a .png file name", c.target);
    return false;
  }
  return true;
}

// The command table: word, mode, usage, argument counts and builder of every command.
const std::vector<CommandShape>& Shapes() {
  // Built once, on the first call. Rows sharing a word are told apart by mode, and the first
  // matching row decides: no later row is tried after a wrong count or a failed builder.
  static const std::vector<CommandShape> shapes = {
      {"load", "", "SCENE", 1, 1, Button(ScriptVerb::Load)},
      {"frames", "", "N", 1, 1, BuildFrames},
      {"wait", "", "SECONDS", 1, 1, BuildWait},
      {"until", "", "TARGET OP VALUE SECONDS", 4, kRest, BuildUntil},
      {"pref", "set", "int|float|string KEY VALUE", 3, kRest, PrefSetBuild()},
      {"pref", "get", "KEY", 1, 1, Button(ScriptVerb::PrefGet)},
      {"pref", "delete", "KEY", 1, 1, Button(ScriptVerb::PrefDelete)},
      {"pref", "clear", "", 0, 0, Simple(ScriptVerb::PrefClear)},
      {"key", "down", "KEYNAME", 1, 1, Key(ScriptVerb::KeyDown)},
      {"key", "up", "KEYNAME", 1, 1, Key(ScriptVerb::KeyUp)},
      {"key", "tap", "KEYNAME", 1, 1, Key(ScriptVerb::KeyTap)},
      {"axis", "", "NAME VALUE | axis NAME release", 2, 2, BuildAxis},
      {"button", "down", "NAME", 1, 1, Button(ScriptVerb::ButtonDown)},
      {"button", "up", "NAME", 1, 1, Button(ScriptVerb::ButtonUp)},
      {"button", "tap", "NAME", 1, 1, Button(ScriptVerb::ButtonTap)},
      {"touch", "down", "FINGER X Y", 3, 3, Device(ScriptVerb::TouchDown)},
      {"touch", "move", "FINGER X Y", 3, 3, Device(ScriptVerb::TouchMove)},
      {"touch", "up", "FINGER X Y", 3, 3, Device(ScriptVerb::TouchUp)},
      {"accelerometer", "", "X Y Z", 3, 3, Device(ScriptVerb::Accelerometer)},
      {"pad", "", "AXIS VALUE", 2, 2, Device(ScriptVerb::PadAxis)},
      {"click", "", "PATH", 1, 1, WithTarget(ScriptVerb::Click, true)},
      {"slide", "", "PATH VALUE", 2, 2, BuildSlide},
      {"get", "", "TARGET", 1, 1, WithTarget(ScriptVerb::Get)},
      {"set", "", "TARGET VALUE", 2, kRest, BuildSet},
      {"call", "", "TARGET [ARG]", 1, kRest, BuildCall},
      {"expect", "", "TARGET OP VALUE", 3, kRest, BuildExpect},
      {"log", "expect", "TEXT", 1, kRest, WithText(ScriptVerb::LogExpect)},
      {"log", "clear", "", 0, 0, Simple(ScriptVerb::LogClear)},
      {"host", "", "OBJECT OPERATION ARG", 3, kRest, BuildHost},
      {"screenshot", "", "FILE.png", 1, 1, BuildScreenshot},
      {"echo", "", "TEXT", 0, kRest, WithText(ScriptVerb::Echo)},
      {"quit", "", "", 0, 0, Simple(ScriptVerb::Quit)},
  };
  return shapes;
}

// Joins every form of the word: "log" gives "log expect TEXT | log clear".
std::string UsageOf(std::string_view word) {
  std::string usage;
  for (const auto& shape : Shapes()) {
    if (shape.word != word) continue;
    std::string line = std::string(shape.word);
    if (!shape.mode.empty()) line += " " + std::string(shape.mode);
    if (!shape.usage.empty()) line += " " + std::string(shape.usage);
    usage += (usage.empty() ? "" : " | ") + line;
  }
  return usage;
}

}  // namespace

std::optional<ScriptCommand> ParseScriptLine(std::string_view text, int line, std::string& error) {
  LexedLine lexed = LexScriptLine(text);
  if (!lexed.error.empty()) {
    error = lexed.error;
    return std::nullopt;
  }
  // No words and no error: a blank or comment-only line, which ParseScript passes over.
  if (lexed.words.empty()) return std::nullopt;

  std::string_view word = lexed.words[0].text;
  bool known = false;
  for (const auto& shape : Shapes()) {
    if (shape.word != word) continue;
    // Set before the mode test, so that "pref list" is answered with the forms of pref and not as
    // an unknown command.
    known = true;
    std::size_t first = 1;
    if (!shape.mode.empty()) {
      if (lexed.words.size() < 2 || lexed.words[1].text != shape.mode) continue;
      first = 2;
    }
    Args args{lexed, first};
    if (args.count() < shape.minArgs || (shape.maxArgs != kRest && args.count() > shape.maxArgs)) {
      error = fmt::format("wrong number of arguments; usage: {}", UsageOf(word));
      return std::nullopt;
    }
    ScriptCommand command;
    command.line = line;
    command.source = std::string(lexed.code);
    if (!shape.build(args, command, error)) return std::nullopt;
    return command;
  }
  error = known ? fmt::format("unknown form of '{}'; usage: {}", word, UsageOf(word))
                : fmt::format("unknown command '{}'", word);
  return std::nullopt;
}

ParsedScript ParseScript(std::string_view text) {
  ParsedScript script;
  int line = 0;
  // The line == 0 test lets an empty script pass through once. A newline at the very end leaves
  // the text empty and ends the loop, so it adds no extra line to the count.
  while (!text.empty() || line == 0) {
    auto newline = text.find('\n');
    std::string_view current = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    ++line;
    // Handles text with \r\n line ends, whose \r would otherwise show up in the error message.
    if (!current.empty() && current.back() == '\r') current.remove_suffix(1);
    std::string error;
    auto command = ParseScriptLine(current, line, error);
    // The error decides, not the missing command, which also happens for blank lines. Commands
    // parsed before this line stay in the result, so the caller has to check error before running
    // them.
    if (!error.empty()) {
      // The line as written, so that the message stands on its own in a long script.
      std::string_view shown = current;
      while (!shown.empty() && (shown.front() == ' ' || shown.front() == '\t')) shown.remove_prefix(1);
      script.error = fmt::format("line {}: {}: {}", line, shown, error);
      script.errorLine = line;
      return script;
    }
    if (command) script.commands.push_back(std::move(*command));
    if (newline == std::string_view::npos) break;
  }
  return script;
}

// Gives one entry per table row, in table order, so a command added to Shapes appears here by
// itself.
std::vector<std::string> ScriptCommandUsage() {
  std::vector<std::string> lines;
  for (const auto& shape : Shapes()) {
    std::string line = std::string(shape.word);
    if (!shape.mode.empty()) line += " " + std::string(shape.mode);
    if (!shape.usage.empty()) line += " " + std::string(shape.usage);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace engine
