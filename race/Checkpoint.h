#pragma once
// A checkpoint trigger: racers apply it when they enter its volume (see Statistics).
#include "engine/core/Behaviour.h"

namespace Kestrel {

enum class CheckpointType { Speedtrap = 0, TimeCheckpoint = 1 };

class Checkpoint : public engine::Behaviour {
 public:
  CheckpointType checkpointType = CheckpointType::Speedtrap;
  /// Seconds a time checkpoint adds to the racer's lap clock.
  float timeToAdd = 10.0f;
};

}  // namespace Kestrel
