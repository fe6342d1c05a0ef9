#pragma once
// Key codes with the classic desktop-engine numbering that scenes and stored settings use:
// letters are their lower-case character codes, Return 13, Escape 27, arrows 273..276,
// Left Shift 304, mouse buttons 323.., joystick buttons 330.. (any pad) and 350.. (pad 1).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Pause = 19,
  Escape = 27,
  Space = 32,
  Quote = 39,
  Comma = 44,
  Minus = 45,
  Period = 46,
  Slash = 47,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Semicolon = 59,
  Equals = 61,
  LeftBracket = 91,
  Backslash = 92,
  RightBracket = 93,
  BackQuote = 96,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod = 266,
  KeypadDivide = 267,
  KeypadMultiply = 268,
  KeypadMinus = 269,
  KeypadPlus = 270,
  KeypadEnter = 271,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
  Insert = 277,
  Home = 278,
  End = 279,
  PageUp = 280,
  PageDown = 281,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  CapsLock = 301,
  RightShift = 303,
  LeftShift = 304,
  RightControl = 305,
  LeftControl = 306,
  RightAlt = 307,
  LeftAlt = 308,
  Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
  JoystickButton0 = 330,
  Joystick1Button0 = 350,
};

// Codes run below this bound; key state tables are sized by it.
inline constexpr int kKeyCodeCount = 512;
inline constexpr int kJoystickButtonCount = 20;

constexpr KeyCode JoystickButton(int button) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + button);
}
constexpr KeyCode Joystick1Button(int button) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Joystick1Button0) + button);
}
constexpr KeyCode MouseButtonKey(int button) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

// "W", "w", "Return", "Escape", "LeftShift", "Space", "UpArrow", "Alpha1", "F1", "Mouse0",
// "JoystickButton3", "Joystick1Button3"; names compare case-insensitively. Empty when unknown.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
// The canonical name ("W", "LeftShift", "Joystick1Button3"); the number for codes without one.
std::string KeyCodeName(KeyCode code);

}  // namespace engine
