#pragma once
#include "engine/core/Behaviour.h"

namespace Kestrel {

class DriftPointController : public engine::Behaviour {
 public:
  float totalDriftPoints = 0;
};

}  // namespace Kestrel
