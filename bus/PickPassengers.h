#pragma once
// Passenger pickup on a bus racer; the ranking reads how many passengers it carries.

#include "engine/core/Behaviour.h"

class PickPassengers : public engine::Behaviour {
 public:
  int numberOfPassengersPicked = 0;
};
