#pragma once
// Marks the parent of a race's checkpoints; the race controller points at it.
#include "engine/core/Behaviour.h"

namespace Kestrel {

class CheckpointContainer : public engine::Behaviour {};

}  // namespace Kestrel
