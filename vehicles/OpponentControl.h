#pragma once
// The AI driver of a racer. Only what the race controller and statistics use so far.
#include "engine/core/Behaviour.h"

namespace Kestrel {

class OpponentControl : public engine::Behaviour {
 public:
  enum class AiDifficulty { Custom = 0, Easy = 1, Meduim = 2, Hard = 3 };

  AiDifficulty difficulty = AiDifficulty::Custom;

  void SetDifficulty(AiDifficulty value) { difficulty = value; }
};

}  // namespace Kestrel
