#pragma once
// Drift scoring on the player's vehicle in a drift race; the rank manager turns its points into a
// medal rank.
#include "engine/core/Behaviour.h"

namespace Kestrel {

class DriftPointController : public engine::Behaviour {
 public:
  /// Points scored in the whole race.
  float totalDriftPoints = 0;
  /// The rear wheels slide sideways this frame (written by the car controller).
  bool drifting = false;
};

}  // namespace Kestrel
