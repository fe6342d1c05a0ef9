/*
 * Keeps one static currency balance and mirrors it to the preference store, where unlocks sit
 * beside it as integer keys; the static is 0 until LoadCurrency, AddCurrency or ClearData fills
 * it, so saving before that stores 0.
 */
#include "race/PlayerData.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Kestrel {

int PlayerData::currency = 0;

void PlayerData::ClearData(engine::PrefStore& store, const std::vector<std::string>& unlockNames) {
  const std::string prefix = kKitKeyPrefix;
  for (const std::string& key : store.Keys()) {
    // Searching from position 0 matches at the start alone: "ArcadeX" goes, "MyArcade" stays.
    const bool kit = key == kCurrencyKey || key.rfind(prefix, 0) == 0 ||
                     std::find(unlockNames.begin(), unlockNames.end(), key) != unlockNames.end();
    if (kit) store.DeleteKey(key);
  }
  currency = startingCurrency;
  SaveCurrency(store);
  engine::Log::Info("Player data has been reset.");
}

void PlayerData::SaveCurrency(engine::PrefStore& store) {
  store.SetInt(kCurrencyKey, currency);
}

void PlayerData::AddCurrency(engine::PrefStore& store, int amount) {
  // The stored balance wins over the one in memory: with 500 stored, 300 in memory and 50 added,
  // both end at 550.
  currency = store.GetInt(kCurrencyKey, currency);
  currency += amount;
  SaveCurrency(store);
}

void PlayerData::DeductCurrency(engine::PrefStore& store, int amount) {
  if (currency > 0) currency -= amount;
  SaveCurrency(store);
}

void PlayerData::LoadCurrency(engine::PrefStore& store) {
  if (!store.HasKey(kCurrencyKey)) {
    currency = startingCurrency;
    SaveCurrency(store);
    engine::Log::Info("Currency set to the starting amount: {}", startingCurrency);
    return;
  }
  currency = store.GetInt(kCurrencyKey);
}

void PlayerData::Unlock(engine::PrefStore& store, const std::string& name) {
  store.SetInt(name, 1);
}

bool PlayerData::IsUnlocked(const engine::PrefStore& store, const std::string& name) {
  return store.GetInt(name) == 1;
}

}  // namespace Kestrel
