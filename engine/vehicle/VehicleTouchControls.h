#pragma once
// The package's on-screen driving controls: gas and brake pedals, a handbrake button, and for
// steering either two arrow buttons (touch-screen mode), the device's tilt (gyro mode) or a
// steering wheel dragged round its centre (steering-wheel mode). A scene may place its own
// overlay; otherwise the first player-driven car builds a default one on a touch screen.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/PointerHandler.h"
#include "engine/vehicle/CarPlayerInput.h"
#include "engine/vehicle/VehicleSettings.h"

namespace engine {

// One touch area. Pedals and buttons are held while pressed; the steering wheel follows the drag.
class VehicleTouchPad : public Behaviour, public PointerHandler {
 public:
  bool pressed = false;
  // Steering wheel only: the wheel's turn in degrees (positive clockwise), back to 0 on release.
  float wheelAngle = 0;
  float maxWheelAngle = 120.0f;
  float returnSpeed = 360.0f;  // degrees per second back to centre once let go
  // Held, the pad's picture darkens by this, so that a thumb on glass can tell the press took.
  Color pressedTint{0.6f, 0.6f, 0.6f, 1.0f};

  void OnUpdate() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;

 private:
  float AngleOf(Vector2 screenPoint) const;
  void ShowPressed(bool held);
  Color restColor_;  // the picture's colour while not held
  bool tinted_ = false;
  float grabAngle_ = 0;
  float grabWheel_ = 0;
};

class VehicleTouchControls : public Behaviour {
 public:
  Ref<VehicleTouchPad> gasPedal;
  Ref<VehicleTouchPad> brakePedal;
  Ref<VehicleTouchPad> handbrakeButton;
  Ref<VehicleTouchPad> steerLeftButton;
  Ref<VehicleTouchPad> steerRightButton;
  Ref<VehicleTouchPad> steeringWheel;
  // Tilt in units of gravity that gives full lock.
  float tiltForFullLock = 0.5f;

  // Shows the steering controls of the current mode.
  void OnUpdate() override;
  CarDriverInputs Read(MobileControllerMode mode, const Vector3& acceleration) const;

  // The scene's overlay, or a default one built now.
  static VehicleTouchControls* Find(World& world);
  static VehicleTouchControls& CreateDefault(World& world);
};

}  // namespace engine
