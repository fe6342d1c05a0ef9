#pragma once
// The race kit's currency and unlock flags, kept in the preference store.
#include <string>
#include <vector>

#include "engine/prefs/PrefStore.h"

namespace Kestrel {

class PlayerData {
 public:
  // The in-memory currency; it lives for the whole run, the store is the persistent copy.
  static int currency;

  // The kit's front end keeps its choices under keys that begin with this ("ArcadeBodyColor_KitCar").
  static constexpr const char* kKitKeyPrefix = "Arcade";
  static constexpr const char* kCurrencyKey = "Currency";

  // Resets the kit's own data: "Currency", every key of the kit's front end and the given unlock
  // names (the vehicles and tracks the kit sells or awards). The store is shared with the game that
  // runs the kit, so nothing else is touched: the game's cash, ownership and levels stay.
  static void ClearData(engine::PrefStore& store, const std::vector<std::string>& unlockNames = {});
  static void SaveCurrency(engine::PrefStore& store);
  static void AddCurrency(engine::PrefStore& store, int amount);
  static void DeductCurrency(engine::PrefStore& store, int amount);
  // A store without "Currency" (the first visit) is seeded with the starting amount.
  static void LoadCurrency(engine::PrefStore& store);
  static void Unlock(engine::PrefStore& store, const std::string& name);
  static bool IsUnlocked(const engine::PrefStore& store, const std::string& name);

  static constexpr int startingCurrency = 100000;
};

}  // namespace Kestrel
