#pragma once
// The player's driver input for a racer; the race enables and disables it as a whole.
#include "engine/core/Behaviour.h"

namespace Kestrel {

class PlayerControl : public engine::Behaviour {};

}  // namespace Kestrel
