/*
 * Builds the list of owned bus names by asking the preference store for the unlock state of each
 * name's number.
 */
#include "frontend/OwnedBuses.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "frontend/PlayerPrefsManager.h"
#include "frontend/UnlockStatus.h"

std::vector<std::string> OwnedBuses::OwnedVehicles() const {
  std::vector<std::string> owned;
  PlayerPrefsManager* prefs = PlayerPrefsManager::GetInstance(world());
  if (!prefs) return owned;  // a menu started on its own: the game's buses are not known
  // Bus numbers start at 1, so busNames[2] is checked as bus 3, whose key is BUS_3_UNLOCKED.
  for (std::size_t k = 0; k < busNames.size(); ++k)
    if (prefs->GetBusUnlockStatus(static_cast<int>(k + 1)) == UnlockStatus::kUnlocked) owned.push_back(busNames[k]);
  return owned;
}

BUSGAME_REFLECT(OwnedBuses) {
  type.Base<engine::Behaviour>().Field("busNames", &OwnedBuses::busNames);
}
