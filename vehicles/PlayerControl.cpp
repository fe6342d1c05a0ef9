/*
 * Turns keyboard, controller or touch input into one set of driving values and hands it to the
 * vehicle on the same object. OnCreate and OnStart collect the controllers, the camera and the
 * saved preference; after that OnUpdate picks exactly one reader per frame. All three readers end
 * in SendInputs, the single place where the vehicle controllers are written. The physics step can
 * change inputController, and the next OnUpdate then follows the new choice.
 */
#include "vehicles/PlayerControl.h"

#include "camera/PlayerCamera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/Reflect.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "vehicles/Car_Controller.h"
#include "vehicles/InputManager.h"
#include "vehicles/MobileControlManager.h"
#include "vehicles/OpponentControl.h"
#include "vehicles/Motorbike_Controller.h"
#include "vehicles/UIButton.h"

namespace Kestrel {

using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;

// Either lookup may come back empty: SendInputs tests each reference on its own, so a car, a
// motorbike or neither can sit beside this component.
void PlayerControl::OnCreate() {
  car_controller_ = GetComponent<Car_Controller>();
  bike_controller_ = GetComponent<Motorbike_Controller>();
}

void PlayerControl::OnStart() {
  // The readers dereference InputManager::instance without a test of their own, so this check and
  // the one in OnUpdate must both stay ahead of them.
  if (!InputManager::instance) {
    engine::Log::Error(
        "No Input Manager Found! Please Create an Input Manager by going to "
        "Window/KestrelTools/RaceComponents");
    set_enabled(false);
    return;
  }
  playerCam = world().FindObjectOfType<PlayerCamera>();
  // The stored preference replaces whatever the scene set in autoAcceleration. The comparison is
  // exact: "True" turns it on, while "true" or "1" leaves it off.
  autoAcceleration = world().System<engine::Prefs>().store().GetString("AutoAcceleration") == "True";
  // Runs after the preference is read, so the manager receives this object with autoAcceleration
  // already settled. Automatic counts here even on a device without touch.
  if ((inputType == InputTypes::Mobile || inputType == InputTypes::Automatic) &&
      MobileControlManager::instance)
    MobileControlManager::instance->UpdateControls(*this);
}

void PlayerControl::OnUpdate() {
  if (!InputManager::instance) return;
  // Automatic picks by the device: the on-screen layout on a touch screen (or with --touch), the
  // keyboard and controller otherwise, so a desktop player is never left without controls.
  const bool touch = world().System<engine::Input>().touchSupported();
  if (inputType == InputTypes::Desktop || (inputType == InputTypes::Automatic && !touch)) {
    if (inputController == InputController::Keyboard)
      KeyboardReading();
    else
      ControllerReading();
  } else {
    MobileReading();
  }
}

void PlayerControl::KeyboardReading() {
  const KeyboardInput& keys = InputManager::instance->keyboardInput;
  engine::Input& input = world().System<engine::Input>();
  // One signed axis serves both pedals: -0.4 gives throttle 0 and brake 0.4. With auto
  // acceleration the throttle is 1 at the same moment, and SendInputs then cuts it because the
  // brake is above 0.
  const float vertical = input.GetAxis(keys.verticalAxis);
  const float accel = autoAcceleration ? 1.0f : Clamp01(vertical);
  const float brake = Clamp01(-vertical);
  const float handbrake = Clamp01(input.GetAxis(keys.handbrakeAxis));
  const float steer = Clamp(input.GetAxis(keys.horizontalAxis), -1.0f, 1.0f);
  SendInputs(accel, brake, steer, handbrake, input.GetKey(keys.nitroKey));
  // The driving values are already sent, so a scene without a player camera loses only the view
  // controls.
  if (PlayerCamera* cam = playerCam.get()) {
    if (input.GetKeyDown(keys.switchCamera)) cam->SwitchCameras();
    cam->lookLeft = input.GetKey(keys.cameraLookLEFT);
    cam->lookRight = input.GetKey(keys.cameraLookRIGHT);
    // Both side keys together mean looking back, so the two flags have to be set before this line
    // reads them. The view also turns back by itself once the camera's velocityDir.z is -2 or
    // lower.
    cam->lookBack =
        (cam->lookRight && cam->lookLeft) || input.GetKey(keys.cameraLookBACK) || cam->velocityDir.z <= -2.0f;
    cam->orbitX = input.GetAxis(keys.orbitXaxis);
    cam->orbitY = input.GetAxis(keys.orbitYaxis);
  }
  if (input.GetKeyDown(keys.pauseKey)) {
    if (RaceManager* race = RaceManager::instance.get()) race->PauseRace();
  }
  if (input.GetKeyDown(keys.respawnKey)) Respawn();
}

void PlayerControl::ControllerReading() {
  const XboxControllerInput& pad = InputManager::instance->xboxControllerInput;
  engine::Input& input = world().System<engine::Input>();
  // Unlike the keyboard, throttle and brake come from separate axes and can both be positive:
  // throttle 0.7 with brake 0.2 reaches the vehicle as motor 0 and brake 0.2.
  const float accel = autoAcceleration ? 1.0f : Clamp01(input.GetAxis(pad.verticalAxis));
  const float brake = Clamp01(input.GetAxis(pad.negativeVerticalAxis));
  const float steer = Clamp(input.GetAxis(pad.horizontalAxis), -1.0f, 1.0f);
  const float handbrake = input.GetButton(pad.handbrakeButton) ? 1.0f : 0.0f;
  SendInputs(accel, brake, steer, handbrake, input.GetButton(pad.nitroButton));
  if (PlayerCamera* cam = playerCam.get()) {
    if (input.GetButtonDown(pad.switchCamera)) cam->SwitchCameras();
    cam->lookLeft = input.GetButton(pad.cameraLookLEFT);
    cam->lookRight = input.GetButton(pad.cameraLookRIGHT);
    // Same rule and same order as in KeyboardReading: side flags first, then the combination.
    cam->lookBack = (cam->lookRight && cam->lookLeft) || input.GetButton(pad.cameraLookBACK) ||
                    cam->velocityDir.z <= -2.0f;
    cam->orbitX = input.GetAxis(pad.orbitXaxis);
    cam->orbitY = input.GetAxis(pad.orbitYaxis);
  }
  if (input.GetButtonDown(pad.pauseButton)) {
    if (RaceManager* race = RaceManager::instance.get()) race->PauseRace();
  }
  // The controller's respawn repeats while held, the key's fires once per press.
  if (input.GetButton(pad.respawnButton)) Respawn();
}

void PlayerControl::MobileReading() {
  const MobileInput& mobile = InputManager::instance->mobileInput;
  float steer = 0.0f;
  if (mobileSteerType == MobileSteerType::TouchSteer) {
    // Opposite buttons cancel: right at 0.8 and left at 0.3 steer 0.5 to the right. If either
    // button is unbound, steer stays 0.
    if (mobile.steerRight && mobile.steerLeft)
      steer = mobile.steerRight->inputValue - mobile.steerLeft->inputValue;
  } else {
    // Tilt passes the accelerometer's x on unchanged: no clamp, scale or dead zone.
    steer = world().System<engine::Input>().acceleration().x;
  }
  // Without its pedals bound the layout cannot drive: nothing is written rather than a guess.
  if (!mobile.brake || (!autoAcceleration && !mobile.accelerate)) return;
  // The guard above lets a missing accelerate button through only when autoAcceleration is on, so
  // this must test the same flag before touching the pointer.
  const float accel = autoAcceleration ? 1.0f : mobile.accelerate->inputValue;
  const float brake = mobile.brake->inputValue;
  // Handbrake and nitro are optional, and an unbound one reads as released. Nitro takes the
  // pressed flag rather than the ramped inputValue, so it switches at once.
  const float handbrake = mobile.handBrake ? mobile.handBrake->inputValue : 0.0f;
  const bool nitro = mobile.nitro && mobile.nitro->buttonPressed;
  SendInputs(accel, brake, steer, handbrake, nitro);
}

void PlayerControl::SendInputs(float accel, float brake, float steer, float handbrake, bool nitro) {
  // While the AI drives this racer (after the finish, a knockout, auto drive) its inputs are the
  // AI's: idle keys written over them would leave the car coasting.
  if (const OpponentControl* ai = GetComponent<OpponentControl>(); ai && ai->enabled()) return;
  // Braking always wins over throttle, also with auto acceleration.
  const float motor = brake > 0.0f ? 0.0f : accel;
  if (Car_Controller* car = car_controller_.get()) {
    car->motorInput = motor;
    car->brakeInput = brake;
    car->steerInput = steer;
    car->handbrakeInput = handbrake;
    car->usingNitro = nitro;
  }
  // The motorbike gets the same values except the handbrake, which is passed only to the car.
  if (Motorbike_Controller* bike = bike_controller_.get()) {
    bike->motorInput = motor;
    bike->brakeInput = brake;
    bike->steerInput = steer;
    bike->usingNitro = nitro;
  }
}

// Does nothing unless there is a race, a Statistics component on this object and a node it has
// already passed; that node is where the race is asked to place the racer.
void PlayerControl::Respawn() {
  RaceManager* race = RaceManager::instance.get();
  if (!race) return;
  const Statistics* stats = GetComponent<Statistics>();
  engine::Transform* node = stats ? stats->lastPassedNode.get() : nullptr;
  if (!node) return;
  race->RespawnRacer(transform(), *node, 3.0f);
}

// Buttons 0 to 19 are tried first, then the five axes, and the first hit ends the search. Nothing
// is stored, so OnPhysicsStep can call it twice in one step.
bool PlayerControl::DetectControllerInput() const {
  engine::Input& input = world().System<engine::Input>();
  for (int button = 0; button < 20; ++button)
    if (input.GetKey(engine::Joystick1Button(button))) return true;
  for (const char* axis : {"LeftAnalogHorizontal", "LeftAnalogVertical", "Triggers", "RightAnalogHorizontal",
                           "RightAnalogVertical"})
    if (input.GetAxis(axis) != 0.0f) return true;
  return false;
}

void PlayerControl::OnPhysicsStep() {
  if (!autoDetect) return;
  if (inputController != InputController::XboxController && DetectControllerInput()) {
    inputController = InputController::XboxController;
    engine::Log::Info("Switched to Controller input");
  }
  // Going back to the keyboard needs a key press and a silent controller. If both are used in the
  // same step the controller wins, and with neither in use the last choice stands.
  if (inputController == InputController::XboxController && !DetectControllerInput() &&
      world().System<engine::Input>().anyKeyDown()) {
    inputController = InputController::Keyboard;
    engine::Log::Info("Switched to Keyboard input");
  }
}

// The look flags live on the camera and are refreshed only by the readers, so a key held at this
// moment would otherwise leave the view turned. The camera can still be unset, as OnStart may
// disable this component before searching for it.
void PlayerControl::OnDisable() {
  if (PlayerCamera* cam = playerCam.get()) cam->lookBack = cam->lookLeft = cam->lookRight = false;
}

}  // namespace Kestrel

BUSGAME_REFLECT_ENUM(Kestrel::PlayerControl::InputTypes) {
  using T = Kestrel::PlayerControl::InputTypes;
  e.Value(T::Desktop, "Desktop").Value(T::Mobile, "Mobile").Value(T::Automatic, "Automatic");
}

BUSGAME_REFLECT_ENUM(Kestrel::PlayerControl::InputController) {
  using C = Kestrel::PlayerControl::InputController;
  e.Value(C::Keyboard, "Keyboard").Value(C::XboxController, "XboxController");
}

BUSGAME_REFLECT_ENUM(Kestrel::PlayerControl::MobileSteerType) {
  using S = Kestrel::PlayerControl::MobileSteerType;
  e.Value(S::TiltToSteer, "TiltToSteer").Value(S::TouchSteer, "TouchSteer");
}

// The two controller references are not registered, since OnCreate finds them. autoAcceleration
// and playerCam are, but OnStart overwrites both when an InputManager exists.
BUSGAME_REFLECT(Kestrel::PlayerControl) {
  using Kestrel::PlayerControl;
  type.Base<engine::Behaviour>()
      .Field("inputType", &PlayerControl::inputType)
      .Field("inputController", &PlayerControl::inputController)
      .Field("autoDetect", &PlayerControl::autoDetect)
      .Field("mobileSteerType", &PlayerControl::mobileSteerType)
      .Field("autoAcceleration", &PlayerControl::autoAcceleration)
      .Field("playerCam", &PlayerControl::playerCam)
      .Operation("Respawn", &PlayerControl::Respawn);
}
