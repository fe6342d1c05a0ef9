#pragma once
// A trigger volume that gives AI drivers entering it a speed to brake down to.
#include "engine/core/Behaviour.h"

namespace Kestrel {

class Brakezone : public engine::Behaviour {
 public:
  float targetSpeed = 50.0f;
};

}  // namespace Kestrel
