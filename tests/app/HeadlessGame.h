#pragma once
// The options of a headless game on the project's own assets, for tests that start the real game
// at a scene and look at what it lays out.
#include <string>

#include "app/CommandLine.h"

namespace busgame_test {

inline busgame::AppOptions HeadlessGame(const std::string& scene) {
  busgame::AppOptions options;
  options.headless = true;
  options.prefsPath = ":memory:";
  options.scene = scene;
  options.assetsDir = std::string(BUSGAME_SOURCE_DIR) + "/assets";
  return options;
}

}  // namespace busgame_test
