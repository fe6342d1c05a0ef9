#pragma once
// Records a racer's lap and plays it back on a ghost clone.
#include "engine/core/Behaviour.h"

namespace Kestrel {

class GhostVehicle : public engine::Behaviour {
 public:
  void StartGhost() { playing = true; }
  void CacheValues() {}
  void UseCachedValues() {}
  void ClearValues() {}

  bool playing = false;
};

}  // namespace Kestrel
