#pragma once
// The game's command line: every option, its value and its default. Parsing never exits the
// process; the caller decides what a usage error or --help does.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace busgame {

enum class AdsMode { None, Simulated };

struct AppOptions {
  bool headless = false;
  bool offscreen = false;  // GL rendering without a display, fixed frame times (screenshots in CI)
  float frameDt = 1.0f / 60.0f;
  std::string prefsPath;  // empty: the store's default path
  std::string scene;      // empty: the first scene of the build list
  std::string script;     // empty: no script; "-": standard input
  std::optional<std::uint64_t> seed;
  std::string assetsDir;  // empty: the built-in assets root
  AdsMode ads = AdsMode::None;
  bool touch = false;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  std::optional<int> quality;
  bool help = false;
  bool version = false;
};

struct CommandLineResult {
  AppOptions options;
  std::string error;  // set on a usage error: names the option and what is wrong
  bool ok() const { return error.empty(); }
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
CommandLineResult ParseCommandLine(int argc, const char* const* argv);

// The --help text: one line per option.
std::string UsageText();

}  // namespace busgame
