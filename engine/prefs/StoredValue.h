#pragma once
// One stored preference: a key holds exactly one of these, and its alternative is its type.
#include <string>
#include <variant>

namespace engine {

using StoredValue = std::variant<int, float, std::string>;

// "int", "float" or "string", for log lines and the automation runner.
inline const char* StoredTypeName(const StoredValue& value) {
  switch (value.index()) {
    case 0:
      return "int";
    case 1:
      return "float";
    default:
      return "string";
  }
}

}  // namespace engine
