#pragma once
// A floating name label over an AI racer.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Kestrel {

class RacerName : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;
  void Initialize() { initialized = true; }
  bool initialized = false;
};

}  // namespace Kestrel
