/*
 * Describes the checkpoint component for reflection, and ties each checkpoint type to the text
 * name that stands for it.
 */
#include "race/Checkpoint.h"

#include "engine/reflect/Reflect.h"

BUSGAME_REFLECT_ENUM(Kestrel::CheckpointType) {
  e.Value(Kestrel::CheckpointType::Speedtrap, "Speedtrap")
      .Value(Kestrel::CheckpointType::TimeCheckpoint, "TimeCheckpoint");
}

BUSGAME_REFLECT(Kestrel::Checkpoint) {
  using Kestrel::Checkpoint;
  type.Base<engine::Behaviour>()
      .Field("checkpointType", &Checkpoint::checkpointType)
      .Field("timeToAdd", &Checkpoint::timeToAdd);
}
