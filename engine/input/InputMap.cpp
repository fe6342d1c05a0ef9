/*
 * Builds an InputMap from the JSON of an "input" section. FromJson checks the outer shape and
 * passes each entry to ReadBinding, which fills one AxisBinding or logs the reason and yields
 * nothing. The field helpers tell an absent field, which keeps its default, from one of the wrong
 * kind, which rejects the entry. Default takes the same path with built-in text, so both sources
 * follow the same rules.
 */
#include "engine/input/InputMap.h"

#include <nlohmann/json.hpp>

#include <type_traits>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// An absent field is a valid None. A value of the wrong kind or an unknown name clears `ok`, which
// is never set back to true, so one flag can cover several reads.
std::optional<KeyCode> ReadKey(const nlohmann::json& entry, const char* field, bool& ok) {
  if (!entry.contains(field)) return KeyCode::None;
  const auto& value = entry.at(field);
  if (!value.is_string()) {
    ok = false;
    return std::nullopt;
  }
  auto code = KeyCodeFromName(value.get<std::string>());
  if (!code) ok = false;
  return code;
}

// A string field, `fallback` when absent; nothing when it holds another kind of value.
std::optional<std::string> StringField(const nlohmann::json& entry, const char* field, std::string fallback) {
  if (!entry.contains(field)) return fallback;
  const auto& value = entry.at(field);
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

// Reads a number or flag field when present; false when it holds another kind of value.
template <class T>
bool ReadField(const nlohmann::json& entry, const char* field, T& out) {
  if (!entry.contains(field)) return true;
  const auto& value = entry.at(field);
  // Whole numbers pass as well as fractions, so 3 is fine for a float field, but true is not.
  if (std::is_same_v<T, bool> ? !value.is_boolean() : !value.is_number()) return false;
  out = value.get<T>();
  return true;
}

std::optional<AxisBinding> ReadBinding(const nlohmann::json& entry, std::size_t index,
                                       std::string_view file) {
  // Logs and returns the empty result in one step, so each check below can end the entry directly.
  // The index counts from 0.
  auto fail = [index, file](std::string_view why) -> std::optional<AxisBinding> {
    Log::Error("{}: input map: axis entry {} skipped: {}", file, index, why);
    return std::nullopt;
  };
  if (!entry.is_object()) return fail("not an object");
  if (!entry.contains("name") || !entry.at("name").is_string()) return fail("no \"name\"");
  AxisBinding binding;
  binding.name = entry.at("name").get<std::string>();
  const std::optional<std::string> typeField = StringField(entry, "type", "keys");
  if (!typeField) return fail("'" + binding.name + "': \"type\" must be a string (keys, gamepad, mouse)");
  // Checked for every type, so even a keys entry is rejected when its "axis" is not a string.
  const std::optional<std::string> axisField = StringField(entry, "axis", "");
  if (!axisField) return fail("'" + binding.name + "': \"axis\" must be a string");
  const std::string& type = *typeField;
  // Keys ramp at 3 units/s; sticks and the mouse read through unscaled unless told otherwise.
  if (type != "keys") binding.sensitivity = 1.0f;
  // Runs after the sensitivity default is chosen, so a value in the file wins. Without "dead", a
  // pad entry keeps 0.001.
  for (const auto& [field, value] :
       {std::pair{"gravity", &binding.gravity}, std::pair{"sensitivity", &binding.sensitivity},
        std::pair{"dead", &binding.dead}})
    if (!ReadField(entry, field, *value))
      return fail("'" + binding.name + "': \"" + field + "\" must be a number");
  for (const auto& [field, value] : {std::pair{"snap", &binding.snap}, std::pair{"invert", &binding.invert}})
    if (!ReadField(entry, field, *value))
      return fail("'" + binding.name + "': \"" + field + "\" must be true or false");
  if (type == "keys") {
    binding.source = AxisSource::Keys;
    bool ok = true;
    // All four keys are read before `ok` is tested; one bad key drops the whole entry rather than
    // leaving it half bound.
    binding.positive = ReadKey(entry, "positive", ok).value_or(KeyCode::None);
    binding.negative = ReadKey(entry, "negative", ok).value_or(KeyCode::None);
    binding.altPositive = ReadKey(entry, "altPositive", ok).value_or(KeyCode::None);
    binding.altNegative = ReadKey(entry, "altNegative", ok).value_or(KeyCode::None);
    if (!ok) return fail("'" + binding.name + "' names an unknown key");
  } else if (type == "gamepad") {
    binding.source = AxisSource::Gamepad;
    auto axis = GamepadAxisSourceFromName(*axisField);
    if (!axis) return fail("'" + binding.name + "' names an unknown gamepad axis");
    binding.gamepadAxis = *axis;
  } else if (type == "mouse") {
    binding.source = AxisSource::Mouse;
    const std::string& axis = *axisField;
    if (axis == "X") binding.mouseAxis = MouseAxis::X;
    else if (axis == "Y") binding.mouseAxis = MouseAxis::Y;
    else if (axis == "ScrollWheel") binding.mouseAxis = MouseAxis::ScrollWheel;
    else return fail("'" + binding.name + "' names an unknown mouse axis");
  } else {
    return fail("'" + binding.name + "' has unknown type '" + type + "'");
  }
  return binding;
}

}  // namespace

// Counts bindings of every source, so a name with only a pad axis is found too.
bool InputMap::Has(std::string_view name) const {
  for (const auto& binding : bindings)
    if (binding.name == name) return true;
  return false;
}

std::optional<InputMap> InputMap::FromJson(const nlohmann::json& section, std::string_view file) {
  if (!section.is_object() || !section.contains("axes") || !section.at("axes").is_array()) {
    Log::Error("{}: input map: the \"input\" section needs an \"axes\" list", file);
    return std::nullopt;
  }
  InputMap map;
  const auto& axes = section.at("axes");
  // Skipped entries close up, so a binding's position may be lower than its index in the file: if
  // entry 0 fails, entry 1 lands at position 0. A list with no usable entry gives an empty map,
  // not nullopt.
  for (std::size_t i = 0; i < axes.size(); ++i)
    if (auto binding = ReadBinding(axes[i], i, file)) map.bindings.push_back(std::move(*binding));
  return map;
}

InputMap InputMap::Default() {
  // Parsing throws on malformed text, and the dereference needs a result, so DefaultJson must stay
  // valid JSON with an "axes" list.
  return *FromJson(nlohmann::json::parse(DefaultJson()));
}

}  // namespace engine
