#pragma once
// The player's driver: every frame it reads the device family of its input type and writes motor,
// brake, steer, handbrake and nitro into the kit's car or motorbike controller; on the desktop it
// also drives the player camera's look and orbit requests, camera switching, pause and respawn.
// (A bus takes its driving input from the vehicle package itself; camera, pause and respawn still
// come from here.) The race enables and disables it as a whole.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Kestrel {

class Car_Controller;
class Motorbike_Controller;
class PlayerCamera;

class PlayerControl : public engine::Behaviour {
 public:
  enum class InputTypes { Desktop = 0, Mobile = 1, Automatic = 2 };
  enum class InputController { Keyboard = 0, XboxController = 1 };
  enum class MobileSteerType { TiltToSteer = 0, TouchSteer = 1 };

  InputTypes inputType = InputTypes::Automatic;
  InputController inputController = InputController::Keyboard;
  bool autoDetect = true;
  MobileSteerType mobileSteerType = MobileSteerType::TiltToSteer;
  bool autoAcceleration = false;
  engine::Ref<PlayerCamera> playerCam;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnPhysicsStep() override;
  void OnDisable() override;

  /// Asks the race controller to put the racer back on the route.
  void Respawn();
  /// Any joystick-1 button or any stick/trigger axis away from exactly 0.
  bool DetectControllerInput() const;

 private:
  void KeyboardReading();
  void ControllerReading();
  void MobileReading();
  void SendInputs(float accel, float brake, float steer, float handbrake, bool nitro);

  engine::Ref<Car_Controller> car_controller_;
  engine::Ref<Motorbike_Controller> bike_controller_;
};

}  // namespace Kestrel
