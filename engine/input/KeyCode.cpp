/*
 * Translates between key codes and key names, then registers the names with the reflection system.
 * A name is tried as a single letter or digit, next against a fixed table, and last as a prefix
 * followed by a number. The way back tests the letter and numbered ranges first and searches the
 * same table after them. Because both directions share the table, an entry added there is parsed,
 * written and, for a code below kKeyCodeCount, registered.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "engine/reflect/Reflect.h"

namespace engine {
namespace {

struct NamedKey {
  std::string_view name;
  KeyCode code;
};

// Order matters where a code is listed twice, since KeyCodeName takes the first match: "Return"
// and "Enter" both parse to 13, but 13 is written as "Return".
constexpr std::array kNamedKeys{
    NamedKey{"None", KeyCode::None},
    NamedKey{"Backspace", KeyCode::Backspace},
    NamedKey{"Tab", KeyCode::Tab},
    NamedKey{"Return", KeyCode::Return},
    NamedKey{"Enter", KeyCode::Return},
    NamedKey{"Pause", KeyCode::Pause},
    NamedKey{"Escape", KeyCode::Escape},
    NamedKey{"Space", KeyCode::Space},
    NamedKey{"Quote", KeyCode::Quote},
    NamedKey{"Comma", KeyCode::Comma},
    NamedKey{"Minus", KeyCode::Minus},
    NamedKey{"Period", KeyCode::Period},
    NamedKey{"Slash", KeyCode::Slash},
    NamedKey{"Semicolon", KeyCode::Semicolon},
    NamedKey{"Equals", KeyCode::Equals},
    NamedKey{"LeftBracket", KeyCode::LeftBracket},
    NamedKey{"Backslash", KeyCode::Backslash},
    NamedKey{"RightBracket", KeyCode::RightBracket},
    NamedKey{"BackQuote", KeyCode::BackQuote},
    NamedKey{"Delete", KeyCode::Delete},
    NamedKey{"KeypadPeriod", KeyCode::KeypadPeriod},
    NamedKey{"KeypadDivide", KeyCode::KeypadDivide},
    NamedKey{"KeypadMultiply", KeyCode::KeypadMultiply},
    NamedKey{"KeypadMinus", KeyCode::KeypadMinus},
    NamedKey{"KeypadPlus", KeyCode::KeypadPlus},
    NamedKey{"KeypadEnter", KeyCode::KeypadEnter},
    NamedKey{"UpArrow", KeyCode::UpArrow},
    NamedKey{"DownArrow", KeyCode::DownArrow},
    NamedKey{"RightArrow", KeyCode::RightArrow},
    NamedKey{"LeftArrow", KeyCode::LeftArrow},
    NamedKey{"Insert", KeyCode::Insert},
    NamedKey{"Home", KeyCode::Home},
    NamedKey{"End", KeyCode::End},
    NamedKey{"PageUp", KeyCode::PageUp},
    NamedKey{"PageDown", KeyCode::PageDown},
    NamedKey{"CapsLock", KeyCode::CapsLock},
    NamedKey{"RightShift", KeyCode::RightShift},
    NamedKey{"LeftShift", KeyCode::LeftShift},
    NamedKey{"RightControl", KeyCode::RightControl},
    NamedKey{"LeftControl", KeyCode::LeftControl},
    NamedKey{"RightAlt", KeyCode::RightAlt},
    NamedKey{"LeftAlt", KeyCode::LeftAlt},
};

// Compares byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which bytes above 127 become where char is signed.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// "F12" -> 12 for prefix "F"; nothing when the rest is not a whole number.
std::optional<int> NumberAfter(std::string_view text, std::string_view prefix) {
  if (!StartsWithIgnoreCase(text, prefix) || text.size() == prefix.size()) return std::nullopt;
  int value = 0;
  auto rest = text.substr(prefix.size());
  auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  // Requiring the parse to reach the end refuses trailing text such as "F1x", and the error check
  // refuses numbers too large for int. A minus sign does parse, so callers have to check the lower
  // bound themselves.
  if (error != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
  return value;
}

// Works only inside a run of consecutive codes; callers check `by` against the length of the run
// first.
KeyCode Offset(KeyCode base, int by) { return static_cast<KeyCode>(static_cast<int>(base) + by); }

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  // One-character names are settled here by arithmetic: "W" becomes 'w', which is 119, and "5"
  // becomes 48 + 5 = 53, the same code as "Alpha5".
  if (name.size() == 1) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(c);
    if (c >= '0' && c <= '9') return Offset(KeyCode::Alpha0, c - '0');
  }
  for (const auto& key : kNamedKeys)
    if (EqualsIgnoreCase(key.name, name)) return key.code;
  // Longer prefixes first: "Joystick1Button" before "JoystickButton", "Keypad" before "K".
  if (auto n = NumberAfter(name, "Joystick1Button"); n && *n >= 0 && *n < kJoystickButtonCount)
    return Joystick1Button(*n);
  if (auto n = NumberAfter(name, "JoystickButton"); n && *n >= 0 && *n < kJoystickButtonCount)
    return JoystickButton(*n);
  // A number out of range falls through to the later checks and ends as an empty result, as
  // "Keypad12" does. Names such as "KeypadPlus" were already found in the table.
  if (auto n = NumberAfter(name, "Keypad"); n && *n >= 0 && *n <= 9) return Offset(KeyCode::Keypad0, *n);
  if (auto n = NumberAfter(name, "Alpha"); n && *n >= 0 && *n <= 9) return Offset(KeyCode::Alpha0, *n);
  if (auto n = NumberAfter(name, "Mouse"); n && *n >= 0 && *n <= 6) return MouseButtonKey(*n);
  // Function keys count from one, so the offset is one less than the number: "F12" gives 282 + 11
  // = 293.
  if (auto n = NumberAfter(name, "F"); n && *n >= 1 && *n <= 12) return Offset(KeyCode::F1, *n - 1);
  return std::nullopt;
}

// Each name built here from a letter, a range or the table parses back to the same code through
// KeyCodeFromName. The bare number returned at the end does not: "7" would be read as the digit
// key.
std::string KeyCodeName(KeyCode code) {
  const int value = static_cast<int>(code);
  if (value >= 'a' && value <= 'z') return std::string(1, static_cast<char>(value - 'a' + 'A'));
  // The range is half open. Mouse0 with a count of 7 covers 323..329 and stops just before
  // JoystickButton0 at 330, whose 20 codes in turn end just before Joystick1Button0 at 350.
  auto in = [value](KeyCode first, int count) {
    return value >= static_cast<int>(first) && value < static_cast<int>(first) + count;
  };
  const auto from = [value](KeyCode first) { return std::to_string(value - static_cast<int>(first)); };
  if (in(KeyCode::Alpha0, 10)) return "Alpha" + from(KeyCode::Alpha0);
  if (in(KeyCode::Keypad0, 10)) return "Keypad" + from(KeyCode::Keypad0);
  if (in(KeyCode::F1, 12)) return "F" + std::to_string(value - static_cast<int>(KeyCode::F1) + 1);
  if (in(KeyCode::Mouse0, 7)) return "Mouse" + from(KeyCode::Mouse0);
  if (in(KeyCode::Joystick1Button0, kJoystickButtonCount)) return "Joystick1Button" + from(KeyCode::Joystick1Button0);
  if (in(KeyCode::JoystickButton0, kJoystickButtonCount)) return "JoystickButton" + from(KeyCode::JoystickButton0);
  for (const auto& key : kNamedKeys)
    if (key.code == code) return std::string(key.name);
  return std::to_string(value);
}

}  // namespace engine

// Key-code fields are written by name in scenes ("LeftShift", "V"); every code that has a name
// is registered.
BUSGAME_REFLECT_ENUM(engine::KeyCode) {
  for (int code = 0; code < engine::kKeyCodeCount; ++code) {
    const std::string name = engine::KeyCodeName(static_cast<engine::KeyCode>(code));
    // A leading digit marks KeyCodeName's numeric fallback, so a code without a name, such as 1,
    // is left out. The digit keys still get in because their names start with "Alpha".
    if (!name.empty() && (name[0] < '0' || name[0] > '9')) e.Value(static_cast<engine::KeyCode>(code), name);
  }
}
