#pragma once
// A pointer shown over a racer.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Kestrel {

class RacerPointer : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;
};

}  // namespace Kestrel
