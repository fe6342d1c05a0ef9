#pragma once
// The wheeled-vehicle package's car controller (drives the bus): the switches and values the race
// reads and writes.
#include "engine/core/Behaviour.h"

namespace engine {

class CarController : public Behaviour {
 public:
  bool canControl = true;
  bool externalController = false;  // inputs come from the AI driver while set
  float speed = 0;                  // current speed in the package's speed unit
  int gear = 0;
  float gasInput = 0;
  float brakeInput = 0;
  float handbrakeInput = 0;
  float steerInput = 0;
};

}  // namespace engine
