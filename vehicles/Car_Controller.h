#pragma once
// A kit vehicle controller; the race switches its control on at the start and the drivers write
// its inputs. Its physics comes with the kit vehicles.
#include "engine/core/Behaviour.h"

namespace Kestrel {

class Car_Controller : public engine::Behaviour {
 public:
  enum class SpeedUnit { MPH, KPH };

  bool controllable = false;
  float currentSpeed = 0;  // in speedUnit
  SpeedUnit speedUnit = SpeedUnit::KPH;
  float topSpeed = 150;  // in speedUnit
  bool usingNitro = false;
  // Driver inputs, written by the player's or the AI's driver: motor and brake 0..1, steer -1..1.
  float motorInput = 0;
  float brakeInput = 0;
  float steerInput = 0;
  float handbrakeInput = 0;
};

}  // namespace Kestrel
