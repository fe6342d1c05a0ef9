/*
 * Turns the program's arguments into an AppOptions through one table, in which an entry pairs an
 * option's name and help text with a function that checks and stores its value. The parser looks
 * an argument up in that table, works out where its value comes from and hands it to the entry's
 * function. The help text is built from the same table, so a new entry is both parsed and listed.
 * The first problem stops parsing and comes back as a message, with whatever was stored before it
 * still in the result.
 */
#include "app/CommandLine.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string_view>

namespace busgame {
namespace {

// One row of the option table. An empty valueName makes the parser pass apply an empty value and
// refuse the "--name=value" form.
struct OptionSpec {
  std::string_view name;
  std::string_view valueName;  // empty for a switch
  std::string_view help;
  // Stores the value; returns false when it does not parse or is out of range.
  std::function<bool(AppOptions&, std::string_view)> apply;
};

// Accepts text only when the whole of it is a finite number: "0.02" passes, "1/60" stops at the
// slash and fails, and "inf" parses but is turned down by isfinite. On failure out keeps its old
// value.
bool ParseFloat(std::string_view text, float& out) {
  float value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// Follows the whole-text rule of ParseFloat: "12x", an empty text and a number too big for Int
// fail and leave out alone. For an unsigned Int, as with --seed, a minus sign fails too.
template <class Int>
bool ParseInt(std::string_view text, Int& out) {
  Int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

// The range is checked after ParseInt has stored the number, so out may hold zero or a negative
// one when this returns false.
bool PositiveInt(std::string_view text, int& out) {
  return ParseInt(text, out) && out > 0;
}

const std::vector<OptionSpec>& Options() {
  // Built on the first call and constant from then on, so the pointers FindOption hands out stay
  // valid. The row order is also the order of the help text.
  static const std::vector<OptionSpec> options = {
      {"--headless", "", "no window and no audio device; each frame advances --frame-dt seconds",
       [](AppOptions& o, std::string_view) { return o.headless = true; }},
      {"--offscreen", "", "like --headless, but renders with OpenGL without a display (for screenshots)",
       [](AppOptions& o, std::string_view) { return o.offscreen = true; }},
      {"--frame-dt", "S", "seconds per frame of a headless run, 0.0001 to 1 (default 1/60)",
       [](AppOptions& o, std::string_view v) {
         return ParseFloat(v, o.frameDt) && o.frameDt >= 0.0001f && o.frameDt <= 1.0f;
       }},
      {"--prefs", "PATH", "preference store file (\":memory:\" keeps nothing)",
       [](AppOptions& o, std::string_view v) {
         o.prefsPath = v;
         return !v.empty();
       }},
      {"--scene", "NAME", "start with this scene instead of the first of the build list",
       [](AppOptions& o, std::string_view v) {
         o.scene = v;
         return !v.empty();
       }},
      {"--script", "FILE|-", "run an automation script (\"-\" reads standard input)",
       [](AppOptions& o, std::string_view v) {
         o.script = v;
         // A folder opens like a file and reads as an empty script.
         std::error_code error;
         // With an error_code a failed check gives false instead of an exception, so a path that
         // does not exist passes here and is reported when main tries to open it.
         return !v.empty() && !std::filesystem::is_directory(o.script, error);
       }},
      {"--seed", "N", "seed of the world's random generator",
       [](AppOptions& o, std::string_view v) {
         std::uint64_t seed = 0;
         if (!ParseInt(v, seed)) return false;
         o.seed = seed;
         return true;
       }},
      {"--assets", "DIR", "assets root to run with",
       [](AppOptions& o, std::string_view v) {
         o.assetsDir = v;
         return !v.empty();
       }},
      {"--ads", "none|simulated", "ad service: none (never ready) or simulated",
       [](AppOptions& o, std::string_view v) {
         if (v == "none")
           o.ads = AdsMode::None;
         else if (v == "simulated")
           o.ads = AdsMode::Simulated;
         else
           return false;
         return true;
       }},
      {"--touch", "", "show the on-screen driving controls",
       [](AppOptions& o, std::string_view) { return o.touch = true; }},
      {"--width", "W", "window width in pixels",
       [](AppOptions& o, std::string_view v) { return PositiveInt(v, o.width); }},
      {"--height", "H", "window height in pixels",
       [](AppOptions& o, std::string_view v) { return PositiveInt(v, o.height); }},
      {"--fullscreen", "", "fullscreen window",
       [](AppOptions& o, std::string_view) { return o.fullscreen = true; }},
      {"--quality", "N", "quality level index of project.json",
       [](AppOptions& o, std::string_view v) {
         int level = 0;
         // Level 0 is a valid index, which is why this does not use PositiveInt.
         if (!ParseInt(v, level) || level < 0) return false;
         o.quality = level;
         return true;
       }},
      {"--help", "", "print this help and exit",
       [](AppOptions& o, std::string_view) { return o.help = true; }},
      {"--version", "", "print the version and exit",
       [](AppOptions& o, std::string_view) { return o.version = true; }},
  };
  return options;
}

const OptionSpec* FindOption(std::string_view name) {
  for (const auto& option : Options())
    if (option.name == name) return &option;
  return nullptr;
}

}  // namespace

// An option given twice is applied twice, so the later value wins.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineResult result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::optional<std::string_view> inlineValue;  // "--seed=3"
    // Splits at the first '=' only: "--prefs=a=b" gives the option "--prefs" and the value "a=b".
    if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    const OptionSpec* option = FindOption(arg);
    if (!option) {
      result.error = fmt::format("unknown option '{}'", args[i]);
      return result;
    }
    std::string_view value;
    if (!option->valueName.empty()) {
      // Without '=', the next argument is the value unless it starts with "--". A single dash is
      // let through, so "--script -" works and "--quality -1" reaches apply, which refuses it. A
      // value that itself starts with "--" must be joined with '='.
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
        value = args[++i];
      } else {
        result.error = fmt::format("option '{}' needs a value ({})", option->name, option->valueName);
        return result;
      }
    } else if (inlineValue) {
      result.error = fmt::format("option '{}' takes no value", option->name);
      return result;
    }
    // "--scene=" gets this far with an empty value and is refused here as invalid, not above as
    // missing.
    if (!option->apply(result.options, value)) {
      result.error = fmt::format("invalid value '{}' for option '{}' (expected {})", value, option->name,
                                 option->valueName);
      return result;
    }
  }
  return result;
}

CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // Starts at 1 because argv[0] is the program, not an option.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseCommandLine(args);
}

std::string UsageText() {
  std::string text = "usage: busgame [options]\n\noptions:\n";
  for (const auto& option : Options()) {
    std::string left = std::string(option.name);
    if (!option.valueName.empty()) left += " " + std::string(option.valueName);
    // Pads the left column to 24 characters so the help lines up: "--seed N" has 8 and gets 16
    // spaces.
    text += fmt::format("  {:<24} {}\n", left, option.help);
  }
  return text;
}

}  // namespace busgame
