#pragma once
// Starts a time trial on the player's vehicle: it is added by the race controller when a time
// trial spawns the player.
#include "engine/core/Behaviour.h"

namespace Kestrel {

class TimeTrialConfig : public engine::Behaviour {};

}  // namespace Kestrel
