/*
 * Registers the reward row's currency and its two unlock names with the reflection layer.
 */
#include "race/RaceRewards.h"

#include "engine/reflect/Reflect.h"

BUSGAME_REFLECT_RECORD(Kestrel::RaceRewards) {
  using Kestrel::RaceRewards;
  type.Field("currency", &RaceRewards::currency)
      .Field("vehicleUnlock", &RaceRewards::vehicleUnlock)
      .Field("trackUnlock", &RaceRewards::trackUnlock);
}
