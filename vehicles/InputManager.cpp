/*
 * Publishes the scene's input bindings through a static reference and describes the binding
 * records to the reflection system. OnCreate does the publishing; the blocks after it pair fields
 * with string names, one block per record, and the last block nests the three records in the
 * manager. No device is read here: the data only says which axis, key or button is meant.
 */
#include "vehicles/InputManager.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "vehicles/UIButton.h"

namespace Kestrel {

void InputManager::OnCreate() {
  // A plain overwrite: with two managers, the one created later is the one callers get.
  instance = this;
  // Only a parentless object asks to be carried across scene loads; one below a parent shares its
  // parent's lifetime.
  if (dontDestroyOnLoad && !gameObject().parent()) world().DontDestroyOnLoad(gameObject());
}

}  // namespace Kestrel

BUSGAME_REFLECT_RECORD(Kestrel::KeyboardInput) {
  using Kestrel::KeyboardInput;
  type.Field("verticalAxis", &KeyboardInput::verticalAxis)
      .Field("horizontalAxis", &KeyboardInput::horizontalAxis)
      .Field("handbrakeAxis", &KeyboardInput::handbrakeAxis)
      .Field("nitroKey", &KeyboardInput::nitroKey)
      .Field("respawnKey", &KeyboardInput::respawnKey)
      .Field("pauseKey", &KeyboardInput::pauseKey)
      .Field("switchCamera", &KeyboardInput::switchCamera)
      .Field("cameraLookLEFT", &KeyboardInput::cameraLookLEFT)
      .Field("cameraLookRIGHT", &KeyboardInput::cameraLookRIGHT)
      .Field("cameraLookBACK", &KeyboardInput::cameraLookBACK)
      .Field("orbitYaxis", &KeyboardInput::orbitYaxis)
      .Field("orbitXaxis", &KeyboardInput::orbitXaxis);
}

BUSGAME_REFLECT_RECORD(Kestrel::XboxControllerInput) {
  using Kestrel::XboxControllerInput;
  // Buttons are strings here, where the keyboard record holds key codes, so the two nitro bindings
  // differ in type.
  type.Field("verticalAxis", &XboxControllerInput::verticalAxis)
      .Field("negativeVerticalAxis", &XboxControllerInput::negativeVerticalAxis)
      .Field("horizontalAxis", &XboxControllerInput::horizontalAxis)
      .Field("handbrakeButton", &XboxControllerInput::handbrakeButton)
      .Field("nitroButton", &XboxControllerInput::nitroButton)
      .Field("respawnButton", &XboxControllerInput::respawnButton)
      .Field("pauseButton", &XboxControllerInput::pauseButton)
      .Field("switchCamera", &XboxControllerInput::switchCamera)
      .Field("cameraLookLEFT", &XboxControllerInput::cameraLookLEFT)
      .Field("cameraLookRIGHT", &XboxControllerInput::cameraLookRIGHT)
      .Field("cameraLookBACK", &XboxControllerInput::cameraLookBACK)
      .Field("orbitYaxis", &XboxControllerInput::orbitYaxis)
      .Field("orbitXaxis", &XboxControllerInput::orbitXaxis);
}

BUSGAME_REFLECT_RECORD(Kestrel::MobileInput) {
  using Kestrel::MobileInput;
  // These are object references rather than names, and SetMobileUiButtons overwrites them with the
  // buttons it finds.
  type.Field("accelerate", &MobileInput::accelerate)
      .Field("brake", &MobileInput::brake)
      .Field("handBrake", &MobileInput::handBrake)
      .Field("nitro", &MobileInput::nitro)
      .Field("steerRight", &MobileInput::steerRight)
      .Field("steerLeft", &MobileInput::steerLeft);
}

BUSGAME_REFLECT(Kestrel::InputManager) {
  using Kestrel::InputManager;
  // The static instance is left out: it belongs to the class, and OnCreate sets it.
  type.Base<engine::Behaviour>()
      .Field("keyboardInput", &InputManager::keyboardInput)
      .Field("xboxControllerInput", &InputManager::xboxControllerInput)
      .Field("mobileInput", &InputManager::mobileInput)
      .Field("dontDestroyOnLoad", &InputManager::dontDestroyOnLoad);
}
