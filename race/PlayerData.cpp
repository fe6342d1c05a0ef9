#include "race/PlayerData.h"

#include "engine/core/Log.h"

namespace Kestrel {

namespace {
constexpr const char* kCurrencyKey = "Currency";
}

int PlayerData::currency = 0;

void PlayerData::ClearData(engine::PrefStore& store) {
  store.DeleteAll();
  currency = startingCurrency;
  SaveCurrency(store);
  engine::Log::Info("Player data has been reset.");
}

void PlayerData::SaveCurrency(engine::PrefStore& store) {
  store.SetInt(kCurrencyKey, currency);
}

void PlayerData::AddCurrency(engine::PrefStore& store, int amount) {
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
    ClearData(store);
    return;
  }
  currency = store.GetInt(kCurrencyKey);
}

void PlayerData::Unlock(engine::PrefStore& store, const std::string& name) {
  store.SetInt(name, 1);
}

}  // namespace Kestrel
