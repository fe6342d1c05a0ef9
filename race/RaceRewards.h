#pragma once
// One reward row, paid to the racer finishing in that row's position.
#include <string>

namespace Kestrel {

struct RaceRewards {
  int currency = 0;
  std::string vehicleUnlock;
  std::string trackUnlock;
};

}  // namespace Kestrel
