#pragma once
// A value as automation scripts see it: what `get` prints, what `set` writes and what `expect`
// compares. The printed forms are the script language's contract:
//   ints in decimal, floats shortest round-trip, strings in double quotes, bools true/false,
//   enums by value name, vectors "(x, y, z)", references as object paths or null,
//   lists "[a, b]", records "{field: value, ...}".
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct ScriptValue;

struct ScriptNull {
  bool operator==(const ScriptNull&) const = default;
};
struct ScriptEnum {
  std::string name;
  int value = 0;
  std::vector<std::pair<std::string, int>> names;  // every value name of the enum, for parsing
};
// A reference to a scene object or component, shown as the object path.
struct ScriptObjectRef {
  std::string path;
};
struct ScriptList {
  std::vector<ScriptValue> items;
};
struct ScriptRecord {
  std::vector<std::pair<std::string, ScriptValue>> fields;
};

struct ScriptValue {
  using Storage = std::variant<ScriptNull, bool, int, float, std::string, ScriptEnum, Vector2, Vector3,
                               Vector4, Quaternion, Color, ScriptObjectRef, ScriptList, ScriptRecord>;
  Storage value;

  ScriptValue() = default;
  template <class T>
  requires std::is_constructible_v<Storage, T&&> ScriptValue(T&& v) : value(std::forward<T>(v)) {}
  ScriptValue(const char* text) : value(std::string(text)) {}

  template <class T>
  bool is() const {
    return std::holds_alternative<T>(value);
  }
  template <class T>
  const T* as() const {
    return std::get_if<T>(&value);
  }
  bool isNumber() const { return is<int>() || is<float>(); }
  double number() const { return is<int>() ? *as<int>() : is<float>() ? *as<float>() : 0.0; }
};

// The printed form.
std::string Print(const ScriptValue& value);
// A name for messages: "int", "float", "string", "Vector3", ...
std::string KindName(const ScriptValue& value);

// Reads `text` as a value of the same kind as `like` (a float accepts "3", an enum its value names,
// a string a quoted or bare text, a reference a path or null). Empty when it does not read.
std::optional<ScriptValue> ParseLike(const ScriptValue& like, std::string_view text, std::string* error);
// Reads `text` with no kind to follow: true/false, ints, floats, quoted strings, "(x, y[, z[, w]])",
// null; anything else is a bare string. Used for operation arguments and new prefs.
ScriptValue ParseLoose(std::string_view text);

// A quoted string with \" \\ \n \t escapes; empty when `text` is not one.
std::optional<std::string> Unquote(std::string_view text);
std::string Quote(std::string_view text);

}  // namespace engine
