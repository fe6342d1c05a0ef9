#pragma once
// A kit vehicle controller; the race switches its control on at the start.
#include "engine/core/Behaviour.h"

namespace Kestrel {

class Motorbike_Controller : public engine::Behaviour {
 public:
  enum class SpeedUnit { MPH, KPH };

  bool controllable = false;
  float currentSpeed = 0;  // in speedUnit
  SpeedUnit speedUnit = SpeedUnit::KPH;
};

}  // namespace Kestrel
