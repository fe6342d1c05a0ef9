#pragma once
// An object tree stored as scene JSON (assets/templates/*.json, or resources/*.json), loaded once
// and cloned by Instantiate (engine/scenes/Instantiate.h).
#include <nlohmann/json.hpp>

#include <string>

namespace engine {

struct Template {
  std::string name;     // "templates/Station"
  std::string file;     // for error messages
  nlohmann::json root;  // one object: {"name": ..., "components": [...], "children": [...]}
};

}  // namespace engine
