#pragma once
// The package's own player input: keyboard (W/S/A/D and the arrows, Space for the handbrake) and
// game controller (right and left triggers, left stick, B) always, plus the on-screen touch
// controls of the global mobile-controller mode when a touch screen is present (or --touch).
#include "engine/core/World.h"

namespace engine {

struct CarDriverInputs {
  float gas = 0;
  float brake = 0;
  float handbrake = 0;
  float steer = 0;
};

// The player's inputs this frame: the strongest of every device.
CarDriverInputs ReadCarPlayerInput(World& world);

}  // namespace engine
