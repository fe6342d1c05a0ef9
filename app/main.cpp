// busgame: the command line picks the backends; the Application runs the game or a script.
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include "app/Application.h"
#include "app/AssetsRoot.h"
#include "app/CommandLine.h"
#include "app/GameRegistration.h"

#ifndef BUSGAME_VERSION
// Used only when the build does not define a version itself.
#define BUSGAME_VERSION "0.0.0"
#endif

namespace {

// Exit code shared by a bad command line, assets that were not found and a script that cannot be
// read.
constexpr int kUsageError = 2;

// Returns nullopt only when the file does not open; an empty file or empty standard input gives an
// empty string, which still counts as a script.
std::optional<std::string> ReadScript(const std::string& source) {
  if (source == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
  std::ifstream file(source, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  busgame::RegisterGame();
  busgame::CommandLineResult parsed = busgame::ParseCommandLine(argc, argv);
  if (!parsed.ok()) {
    std::cerr << "busgame: " << parsed.error << "\n(busgame --help lists the options)\n";
    return kUsageError;
  }
  const busgame::AppOptions& options = parsed.options;
  // Help and version are answered before the assets search, so they work without any assets. With
  // both given, help wins.
  if (options.help) {
    std::cout << busgame::UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << "busgame " << BUSGAME_VERSION << "\n";
    return 0;
  }
  const busgame::AssetsRootSearch assets =
      busgame::FindAssetsRoot(parsed.options.assetsDir, busgame::ThisExecutablePlaces());
  if (!assets.found()) {
    std::cerr << "busgame: " << busgame::NoAssetsRootMessage(assets) << "\n";
    return kUsageError;
  }
  // options refers to parsed.options, so the root stored here is the one the Application receives
  // below.
  parsed.options.assetsDir = assets.root;
  // Stays nullopt without --script, which is how Run can tell no script from an empty one.
  std::optional<std::string> script;
  if (!options.script.empty()) {
    script = ReadScript(options.script);
    if (!script) {
      std::cerr << "busgame: cannot read the script '" << options.script << "' (option '--script')\n";
      return kUsageError;
    }
  }
  busgame::Application app(options);
  return app.Run(script, std::cout, std::cerr);
}
