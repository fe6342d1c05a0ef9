#pragma once
// The input state of one world: keys, mouse, named axes and buttons, the first game controller,
// touches and the accelerometer. Backends (SDL events from the window, the automation script)
// feed raw device changes at any time; PollInput, in the world's input phase, turns them into
// this frame's state, so every reader in a frame sees the same edges.
//
//   auto& input = world.System<Input>();
//   if (input.GetKeyDown(KeyCode::Return)) ...;
//   float steer = input.GetAxis("Horizontal");
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputMap.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

union SDL_Event;

namespace engine {

class World;
class InputScript;
class SdlInputBackend;

class Input : public WorldSystem {
 public:
  explicit Input(World& world);
  ~Input() override;

  // Input comes first in its phase: the UI's pointer handling and every update read it.
  static constexpr int kOrder = -1000;
  int order() const override { return kOrder; }
  void PollInput() override;

  // ---- keys (mouse buttons and pad buttons are keys too: Mouse0.., Joystick1Button0..)
  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  bool anyKey() const;
  // Any key, mouse button or pad button went down this frame.
  bool anyKeyDown() const;

  // ---- mouse, in screen pixels with the origin at the bottom left
  Vector2 mousePosition() const { return mousePosition_; }
  Vector2 mouseScrollDelta() const { return {0.0f, scrollThisFrame_}; }
  bool GetMouseButton(int button) const { return GetKey(MouseButtonKey(button)); }
  bool GetMouseButtonDown(int button) const { return GetKeyDown(MouseButtonKey(button)); }
  bool GetMouseButtonUp(int button) const { return GetKeyUp(MouseButtonKey(button)); }

  // ---- named axes and buttons of the input map. An unknown name logs one error and reads 0.
  float GetAxis(std::string_view name) const;
  // Without ramping: keys read -1, 0 or 1; sticks without smoothing.
  float GetAxisRaw(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  // The interface took this frame's press of the button: for the rest of the frame its keys do
  // not read as gone down, so that Return pressing RESUME does not also put the car back on the
  // road. Held keys still read as held.
  void UseButtonDown(std::string_view name);
  bool HasAxis(std::string_view name) const { return map_.Has(name); }
  // The back input went down this frame: the map's "Cancel" (Escape, a pad's B) where it has
  // one, else Escape; the device back key on phones arrives as Escape.
  bool BackDown() const { return HasAxis("Cancel") ? GetButtonDown("Cancel") : GetKeyDown(KeyCode::Escape); }
  const InputMap& map() const { return map_; }
  void SetMap(InputMap map);
  // Reads the "input" section of a project.json file; the default map when the file or the
  // section is missing (the default on a damaged section too, with an error).
  void LoadMapFromProjectFile(const std::string& path);

  // ---- the first game controller
  bool gamepadConnected() const { return gamepadConnected_; }
  float GetGamepadAxis(GamepadAxis axis) const;
  bool GetGamepadButton(GamepadButton button) const;

  // ---- touches and tilt
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Out of range logs an error and returns an ended touch.
  Touch GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }
  bool touchSupported() const { return touchSupported_; }
  void set_touchSupported(bool value) { touchSupported_ = value; }
  // In units of gravity; zero on a desktop.
  Vector3 acceleration() const { return acceleration_; }

  // ---- screen size in pixels (the window sets it; headless runs keep the default)
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height);

  // ---- backends: raw device changes, applied at the next PollInput
  void FeedKey(KeyCode key, bool down);
  void FeedMousePosition(Vector2 position);
  void FeedMouseButton(int button, bool down);
  void FeedScroll(float amount);
  void FeedGamepadConnected(bool connected);
  void FeedGamepadAxis(GamepadAxis axis, float value);
  void FeedGamepadButton(GamepadButton button, bool down);
  void FeedTouch(int fingerId, Vector2 position, TouchPhase phase);
  void FeedAcceleration(Vector3 gravityUnits) { acceleration_ = gravityUnits; }
  // SDL events from the window's event listener.
  void HandleSdlEvent(const SDL_Event& event);

  // The scripted backend of the automation runner and tests.
  InputScript& Script() { return *script_; }

 private:
  friend class InputScript;

  struct Finger {
    Vector2 position;
    Vector2 lastPolled;
    bool began = false;  // since the last poll
    bool ended = false;
    bool canceled = false;
  };

  void UpdateKeys();
  void UpdateAxes(float dt);
  void UpdateTouches();
  float BindingRaw(const AxisBinding& binding) const;
  float StrongestBinding(std::string_view name, bool raw) const;
  float BindingTarget(const AxisBinding& binding) const;
  bool BindingHeld(const AxisBinding& binding, bool (Input::*test)(KeyCode) const) const;
  // Whether any binding of the named button passes the key test; an unknown name is reported once.
  bool AnyBindingHeld(std::string_view name, bool (Input::*test)(KeyCode) const) const;
  const std::vector<int>* BindingsNamed(std::string_view name) const;
  void ReportUnknown(std::string_view name) const;
  static int Index(KeyCode key);

  World& world_;
  InputMap map_;
  std::map<std::string, std::vector<int>, std::less<>> byName_;  // looked up by string_view, no copy
  std::vector<float> axisValues_;  // ramped value of each binding
  std::map<std::string, float, std::less<>> scriptedAxes_;
  mutable std::set<std::string, std::less<>> reportedUnknown_;

  // Keys: raw_ is the device now; pressed_/released_ collect edges between polls so that a tap
  // shorter than a frame still reads as down (and held) for one frame.
  std::array<bool, kKeyCodeCount> raw_{};
  std::array<bool, kKeyCodeCount> pressed_{};
  std::array<bool, kKeyCodeCount> released_{};
  std::array<bool, kKeyCodeCount> held_{};
  std::array<bool, kKeyCodeCount> down_{};
  std::array<bool, kKeyCodeCount> up_{};
  bool anyKeyDown_ = false;
  std::vector<KeyCode> releaseAtNextPoll_;  // scripted taps pressed in the previous frame
  std::vector<KeyCode> tapsThisFrame_;

  Vector2 mousePosition_;
  Vector2 rawMousePosition_;
  Vector2 mouseDelta_;
  float scrollPending_ = 0.0f;
  float scrollThisFrame_ = 0.0f;

  bool gamepadConnected_ = false;
  std::array<float, static_cast<int>(GamepadAxis::Count)> gamepadAxes_{};

  std::map<int, Finger> fingers_;
  std::vector<Touch> touches_;
  bool touchSupported_ = false;
  Vector3 acceleration_;

  int screenWidth_ = 1280;
  int screenHeight_ = 720;

  std::unique_ptr<InputScript> script_;
  std::unique_ptr<SdlInputBackend> sdl_;
};

}  // namespace engine
