/*
 * Receives SDL events one at a time, converts their codes and coordinates to the engine's
 * conventions and passes them to Input through its Feed calls. Besides that it owns the SDL
 * devices: at most one open controller and one accelerometer, each remembered by instance id so
 * that events from other devices are ignored. The accelerometer is looked for once at
 * construction, while controllers come and go with device events. Subsystems are shut down only if
 * this object started them.
 */
#include "engine/input/SdlInputBackend.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/SdlControllerMap.h"

namespace engine {
namespace {

struct KeyPair {
  SDL_Keycode sdl;
  KeyCode key;
};

// The keys whose SDL code is not our number; letters, digits and F1..F12 are ranges below.
constexpr KeyPair kSdlKeys[] = {
    {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_TAB, KeyCode::Tab}, {SDLK_RETURN, KeyCode::Return},
    {SDLK_PAUSE, KeyCode::Pause}, {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_SPACE, KeyCode::Space},
    {SDLK_QUOTE, KeyCode::Quote}, {SDLK_COMMA, KeyCode::Comma}, {SDLK_MINUS, KeyCode::Minus},
    {SDLK_PERIOD, KeyCode::Period}, {SDLK_SLASH, KeyCode::Slash}, {SDLK_SEMICOLON, KeyCode::Semicolon},
    {SDLK_EQUALS, KeyCode::Equals}, {SDLK_LEFTBRACKET, KeyCode::LeftBracket},
    {SDLK_BACKSLASH, KeyCode::Backslash}, {SDLK_RIGHTBRACKET, KeyCode::RightBracket},
    {SDLK_BACKQUOTE, KeyCode::BackQuote}, {SDLK_DELETE, KeyCode::Delete}, {SDLK_KP_0, KeyCode::Keypad0},
    {SDLK_KP_1, KeyCode::Keypad1}, {SDLK_KP_2, KeyCode::Keypad2}, {SDLK_KP_3, KeyCode::Keypad3},
    {SDLK_KP_4, KeyCode::Keypad4}, {SDLK_KP_5, KeyCode::Keypad5}, {SDLK_KP_6, KeyCode::Keypad6},
    {SDLK_KP_7, KeyCode::Keypad7}, {SDLK_KP_8, KeyCode::Keypad8}, {SDLK_KP_9, KeyCode::Keypad9},
    {SDLK_KP_PERIOD, KeyCode::KeypadPeriod}, {SDLK_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply}, {SDLK_KP_MINUS, KeyCode::KeypadMinus},
    {SDLK_KP_PLUS, KeyCode::KeypadPlus}, {SDLK_KP_ENTER, KeyCode::KeypadEnter}, {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow}, {SDLK_RIGHT, KeyCode::RightArrow}, {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_INSERT, KeyCode::Insert}, {SDLK_HOME, KeyCode::Home}, {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp}, {SDLK_PAGEDOWN, KeyCode::PageDown}, {SDLK_CAPSLOCK, KeyCode::CapsLock},
    {SDLK_RSHIFT, KeyCode::RightShift}, {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RCTRL, KeyCode::RightControl}, {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_LALT, KeyCode::LeftAlt},
};

// Letters and digits pass through, F keys are shifted by range, and the rest are searched for in
// the table. Arrows and other keys without a character have very large SDL codes, so they cannot
// be cast directly. A key found nowhere becomes KeyCode::None.
KeyCode FromSdlKey(SDL_Keycode key) {
  // SDL keeps ASCII for the printable keys, as our numbering does.
  if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return static_cast<KeyCode>(key);
  // Both sides number F1..F12 consecutively, so F5 is 282 + 4 = 286.
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  const auto matches = [key](const KeyPair& pair) { return pair.sdl == key; };
  const auto* found = std::find_if(std::begin(kSdlKeys), std::end(kSdlKeys), matches);
  return found != std::end(kSdlKeys) ? found->key : KeyCode::None;
}

// SDL numbers the middle button before the right one, while the engine has right as 1 and middle
// as 2, so subtracting one would swap them. An unknown button gives -1, which HandleEvent passes
// on as it is.
int FromSdlMouseButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_X1:
      return 3;
    case SDL_BUTTON_X2:
      return 4;
    default:
      return -1;
  }
}

}  // namespace

SdlInputBackend::SdlInputBackend(Input& input) : input_(input) {
  // The subsystem may already be running for someone else; ownsSubsystem_ records whether the
  // destructor has to shut it down. Failure is only logged, and the other kinds of input carry on.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
      ownsSubsystem_ = true;
    } else {
      Log::Warning("game controllers are unavailable: {}", SDL_GetError());
    }
  }
  OpenAccelerometer();
}

// Opens the first accelerometer that can be opened, passing over other sensor types and devices
// that fail to open. If there is none, accelerometer_ stays null and sensor updates are ignored.
void SdlInputBackend::OpenAccelerometer() {
  // Most desktops have none: then the reading stays zero, quietly.
  if (SDL_WasInit(SDL_INIT_SENSOR) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
    ownsSensors_ = true;
  }
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    accelerometer_ = SDL_SensorOpen(i);
    if (!accelerometer_) continue;
    // The loop index is only a position in the device list; sensor events carry the instance id,
    // so that is what is kept.
    accelerometerId_ = SDL_SensorGetInstanceID(accelerometer_);
    Log::Info("accelerometer: {}",
              SDL_SensorGetName(accelerometer_) ? SDL_SensorGetName(accelerometer_) : "?");
    return;
  }
}

// Devices are closed before their subsystems quit, as the handles do not outlive them. Closing a
// controller also feeds a disconnect, so the Input must still be able to take calls at this point.
SdlInputBackend::~SdlInputBackend() {
  CloseController();
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  if (ownsSensors_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Takes a device index, not an instance id. On failure controller_ stays null, so a later device
// event can try again.
void SdlInputBackend::OpenController(int deviceIndex) {
  if (controller_) return;  // one controller plays; others wait until it goes
  controller_ = SDL_GameControllerOpen(deviceIndex);
  if (!controller_) {
    Log::Warning("could not open game controller {}: {}", deviceIndex, SDL_GetError());
    return;
  }
  // Later events identify the controller by this instance id, which stays the same while it is
  // plugged in.
  controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
  input_.FeedGamepadConnected(true);
  Log::Info("game controller connected: {}",
            SDL_GameControllerName(controller_) ? SDL_GameControllerName(controller_) : "?");
}

// Does nothing when no controller is open, so the destructor can call it unconditionally and no
// second disconnect is fed.
void SdlInputBackend::CloseController() {
  if (!controller_) return;
  SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  controllerId_ = -1;
  input_.FeedGamepadConnected(false);
}

// Flips SDL's top-left origin to the engine's bottom-left one: in a window 720 high, y = 100
// becomes 620. It also refreshes the stored screen size from the window first, so the flip uses
// the current height; if the window id is unknown, the last stored height is used.
float SdlInputBackend::ToScreenY(int windowId, float y) {
  if (SDL_Window* window = SDL_GetWindowFromID(static_cast<Uint32>(windowId))) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    input_.SetScreenSize(w, h);
  }
  return static_cast<float>(input_.screenHeight()) - y;
}

void SdlInputBackend::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat events for a held key are dropped, so holding a key feeds a single press.
      if (event.key.repeat == 0) input_.FeedKey(FromSdlKey(event.key.keysym.sym), event.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as fingers already
      input_.FeedMousePosition(
          {static_cast<float>(event.motion.x),
           ToScreenY(static_cast<int>(event.motion.windowID), static_cast<float>(event.motion.y))});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      // Position goes first so that the press or release is fed with the pointer already where the
      // click happened.
      input_.FeedMousePosition(
          {static_cast<float>(event.button.x),
           ToScreenY(static_cast<int>(event.button.windowID), static_cast<float>(event.button.y))});
      input_.FeedMouseButton(FromSdlMouseButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which != SDL_TOUCH_MOUSEID) input_.FeedScroll(static_cast<float>(event.wheel.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger coordinates arrive as fractions of the window with y pointing down. On a 1280 by
      // 720 screen, (0.25, 0.25) becomes (320, 540).
      const Vector2 position{event.tfinger.x * static_cast<float>(input_.screenWidth()),
                             (1.0f - event.tfinger.y) * static_cast<float>(input_.screenHeight())};
      const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
      input_.FeedTouch(static_cast<int>(event.tfinger.fingerId), position, phase);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For this event `which` is a device index, while in the removal, axis and button events it
      // is an instance id; the two must not be mixed.
      OpenController(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Another controller being unplugged must not close the one in use.
      if (event.cdevice.which == controllerId_) CloseController();
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (controller_ && event.caxis.which == controllerId_)
        if (auto axis = GamepadAxisFromSdl(event.caxis.axis, event.caxis.value))
          input_.FeedGamepadAxis(axis->axis, axis->value);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (controller_ && event.cbutton.which == controllerId_)
        if (auto button = GamepadButtonFromSdl(event.cbutton.button))
          input_.FeedGamepadButton(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_SENSORUPDATE:
      if (accelerometer_ && event.sensor.which == accelerometerId_) {
        // SDL reads m/s^2 with the reaction to gravity (a device at rest reads "up"); the game
        // reads units of gravity pointing down, so a phone lying flat reads (0, 0, -1).
        const float g = SDL_STANDARD_GRAVITY;
        // Dividing by g turns m/s^2 into gravity units and the minus turns the reaction into the
        // pull: a phone held upright at rest reads about (0, 9.8, 0) and is fed as (0, -1, 0).
        input_.FeedAcceleration(
            {-event.sensor.data[0] / g, -event.sensor.data[1] / g, -event.sensor.data[2] / g});
      }
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        input_.SetScreenSize(event.window.data1, event.window.data2);
      break;
    default:
      break;
  }
}

}  // namespace engine
