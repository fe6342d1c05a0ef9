#pragma once
#include "engine/core/Behaviour.h"

namespace Kestrel {

class TimeTrialConfig : public engine::Behaviour {
 public:

};

}  // namespace Kestrel
