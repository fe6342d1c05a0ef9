#include "engine/vehicle/CarPlayerInput.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/vehicle/VehicleSettings.h"
#include "engine/vehicle/VehicleTouchControls.h"

namespace engine {

namespace {

// The stronger of two steering requests, so a stick at rest does not cancel the keyboard.
float Stronger(float a, float b) {
  return std::abs(a) >= std::abs(b) ? a : b;
}

}  // namespace

CarDriverInputs ReadCarPlayerInput(World& world) {
  Input& input = world.System<Input>();
  CarDriverInputs in;
  // "Vertical" and "Horizontal" cover W/S/A/D, the arrows and the left stick.
  const float vertical = input.GetAxis("Vertical");
  in.gas = std::max(Mathf::Clamp01(vertical), Mathf::Clamp01(input.GetAxis("RT")));
  in.brake = std::max(Mathf::Clamp01(-vertical), Mathf::Clamp01(input.GetAxis("LT")));
  in.steer = Mathf::Clamp(input.GetAxis("Horizontal"), -1.0f, 1.0f);
  in.handbrake = std::max(Mathf::Clamp01(input.GetAxis("Jump")), input.GetButton("B") ? 1.0f : 0.0f);

  if (input.touchSupported()) {
    if (VehicleTouchControls* touch = VehicleTouchControls::Find(world)) {
      const VehicleSettings& settings = world.System<VehicleSettings>();
      const CarDriverInputs screen = touch->Read(settings.mobileControllerMode, input.acceleration());
      in.gas = std::max(in.gas, screen.gas);
      in.brake = std::max(in.brake, screen.brake);
      in.handbrake = std::max(in.handbrake, screen.handbrake);
      in.steer = Mathf::Clamp(Stronger(in.steer, screen.steer), -1.0f, 1.0f);
    }
  }
  return in;
}

}  // namespace engine
