/*
 * Keeps the bindings in three plain records with defaults, gathered in one behaviour that other
 * code reaches through a static reference.
 */
#pragma once
// The scene's input bindings: keyboard axes and keys, game-controller axes and buttons, and the
// on-screen buttons of the mobile layout (bound by MobileControlManager).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"

namespace Kestrel {

class UIButton;

struct KeyboardInput {
  std::string verticalAxis = "Vertical";
  std::string horizontalAxis = "Horizontal";
  std::string handbrakeAxis = "Jump";
  engine::KeyCode nitroKey = engine::KeyCode::LeftShift;
  engine::KeyCode respawnKey = engine::KeyCode::Return;
  engine::KeyCode pauseKey = engine::KeyCode::Escape;
  engine::KeyCode switchCamera = engine::KeyCode::V;
  engine::KeyCode cameraLookLEFT = engine::KeyCode::Q;
  engine::KeyCode cameraLookRIGHT = engine::KeyCode::E;
  engine::KeyCode cameraLookBACK = engine::KeyCode::C;
  std::string orbitYaxis = "Mouse Y";
  std::string orbitXaxis = "Mouse X";
};

// Vertical input comes as two axes, one per direction, where the keyboard record has a single one.
struct XboxControllerInput {
  std::string verticalAxis = "RT";
  std::string negativeVerticalAxis = "LT";
  std::string horizontalAxis = "LeftAnalogHorizontal";
  std::string handbrakeButton = "B";
  std::string nitroButton = "A";
  std::string respawnButton = "Y";
  std::string pauseButton = "Start";
  std::string switchCamera = "Back";
  std::string cameraLookLEFT = "LB";
  std::string cameraLookRIGHT = "RB";
  std::string cameraLookBACK = "RightAnalogueClick";
  std::string orbitYaxis = "RightAnalogVertical";
  std::string orbitXaxis = "RightAnalogHorizontal";
};

// SetMobileUiButtons fills a slot when it finds a button with the matching action; a layout
// without a nitro button, say, leaves that slot as it was.
struct MobileInput {
  engine::Ref<UIButton> accelerate;
  engine::Ref<UIButton> brake;
  engine::Ref<UIButton> handBrake;
  engine::Ref<UIButton> nitro;
  engine::Ref<UIButton> steerRight;
  engine::Ref<UIButton> steerLeft;
};

class InputManager : public engine::Behaviour {
 public:
  // Set in OnCreate. It can be null before that, so test it before use, as SetMobileUiButtons
  // does.
  inline static engine::Ref<InputManager> instance;

  KeyboardInput keyboardInput;
  XboxControllerInput xboxControllerInput;
  MobileInput mobileInput;
  // Read once, in OnCreate, and without effect on an object that has a parent.
  bool dontDestroyOnLoad = false;

  void OnCreate() override;
};

}  // namespace Kestrel
