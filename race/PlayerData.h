#pragma once
// The race kit's currency and unlock flags, kept in the preference store.
#include <string>
#include "engine/prefs/PrefStore.h"

namespace Kestrel {

class PlayerData {
 public:
  // The in-memory currency; it lives for the whole run, the store is the persistent copy.
  static int currency;

  static void ClearData(engine::PrefStore& store);
  static void SaveCurrency(engine::PrefStore& store);
  static void AddCurrency(engine::PrefStore& store, int amount);
  static void DeductCurrency(engine::PrefStore& store, int amount);
  static void LoadCurrency(engine::PrefStore& store);
  static void Unlock(engine::PrefStore& store, const std::string& name);

 private:
  static constexpr int startingCurrency = 100000;
};

}  // namespace Kestrel
