#pragma once
// Turns SDL events (keyboard, mouse, touch, game controllers, the accelerometer if there is one,
// window size) into raw input feeds.
// The window's event listener hands every event to Input::HandleSdlEvent, which owns one of these.
#include <SDL.h>

namespace engine {

class Input;

class SdlInputBackend {
 public:
  explicit SdlInputBackend(Input& input);
  ~SdlInputBackend();
  SdlInputBackend(const SdlInputBackend&) = delete;
  SdlInputBackend& operator=(const SdlInputBackend&) = delete;

  void HandleEvent(const SDL_Event& event);

 private:
  void OpenController(int deviceIndex);
  void OpenAccelerometer();
  void CloseController();
  float ToScreenY(int windowId, float y);

  Input& input_;
  SDL_GameController* controller_ = nullptr;
  SDL_JoystickID controllerId_ = -1;
  bool ownsSubsystem_ = false;
  SDL_Sensor* accelerometer_ = nullptr;
  SDL_SensorID accelerometerId_ = -1;
  bool ownsSensors_ = false;
};

}  // namespace engine
