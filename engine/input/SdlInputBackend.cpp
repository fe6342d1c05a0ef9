#include "engine/input/SdlInputBackend.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/SdlControllerMap.h"

namespace engine {
namespace {

KeyCode FromSdlKey(SDL_Keycode key) {
  // SDL keeps ASCII for the printable keys, as our numbering does.
  if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return static_cast<KeyCode>(key);
  switch (key) {
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_PAUSE:
      return KeyCode::Pause;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_QUOTE:
      return KeyCode::Quote;
    case SDLK_COMMA:
      return KeyCode::Comma;
    case SDLK_MINUS:
      return KeyCode::Minus;
    case SDLK_PERIOD:
      return KeyCode::Period;
    case SDLK_SLASH:
      return KeyCode::Slash;
    case SDLK_SEMICOLON:
      return KeyCode::Semicolon;
    case SDLK_EQUALS:
      return KeyCode::Equals;
    case SDLK_LEFTBRACKET:
      return KeyCode::LeftBracket;
    case SDLK_BACKSLASH:
      return KeyCode::Backslash;
    case SDLK_RIGHTBRACKET:
      return KeyCode::RightBracket;
    case SDLK_BACKQUOTE:
      return KeyCode::BackQuote;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_KP_0:
      return KeyCode::Keypad0;
    case SDLK_KP_1:
      return KeyCode::Keypad1;
    case SDLK_KP_2:
      return KeyCode::Keypad2;
    case SDLK_KP_3:
      return KeyCode::Keypad3;
    case SDLK_KP_4:
      return KeyCode::Keypad4;
    case SDLK_KP_5:
      return KeyCode::Keypad5;
    case SDLK_KP_6:
      return KeyCode::Keypad6;
    case SDLK_KP_7:
      return KeyCode::Keypad7;
    case SDLK_KP_8:
      return KeyCode::Keypad8;
    case SDLK_KP_9:
      return KeyCode::Keypad9;
    case SDLK_KP_PERIOD:
      return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE:
      return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY:
      return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS:
      return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS:
      return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER:
      return KeyCode::KeypadEnter;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_INSERT:
      return KeyCode::Insert;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_CAPSLOCK:
      return KeyCode::CapsLock;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    default:
      break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  return KeyCode::None;
}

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
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
      ownsSubsystem_ = true;
    } else {
      Log::Warning("game controllers are unavailable: {}", SDL_GetError());
    }
  }
  OpenAccelerometer();
}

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
    accelerometerId_ = SDL_SensorGetInstanceID(accelerometer_);
    Log::Info("accelerometer: {}",
              SDL_SensorGetName(accelerometer_) ? SDL_SensorGetName(accelerometer_) : "?");
    return;
  }
}

SdlInputBackend::~SdlInputBackend() {
  CloseController();
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  if (ownsSensors_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInputBackend::OpenController(int deviceIndex) {
  if (controller_) return;  // one controller plays; others wait until it goes
  controller_ = SDL_GameControllerOpen(deviceIndex);
  if (!controller_) {
    Log::Warning("could not open game controller {}: {}", deviceIndex, SDL_GetError());
    return;
  }
  controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
  input_.FeedGamepadConnected(true);
  Log::Info("game controller connected: {}",
            SDL_GameControllerName(controller_) ? SDL_GameControllerName(controller_) : "?");
}

void SdlInputBackend::CloseController() {
  if (!controller_) return;
  SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  controllerId_ = -1;
  input_.FeedGamepadConnected(false);
}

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
      const Vector2 position{event.tfinger.x * static_cast<float>(input_.screenWidth()),
                             (1.0f - event.tfinger.y) * static_cast<float>(input_.screenHeight())};
      const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
      input_.FeedTouch(static_cast<int>(event.tfinger.fingerId), position, phase);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      OpenController(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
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
