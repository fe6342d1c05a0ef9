#pragma once
// A text file loaded as an asset (UTF-8, as written).
#include <string>

namespace engine {

struct TextAsset {
  std::string name;  // "resources/RacerNames"
  std::string text;
};

}  // namespace engine
