/*
 * Forwards every read and write of cash, level unlock status and control choice to the live
 * PlayerPrefsManager, or to the world's preference store when GetInstance returns null. The
 * manager is looked up again on each call, so nothing is cached here and the route may change
 * between two calls.
 */
#include "bus/BusPrefs.h"

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "frontend/PlayerPrefsManager.h"

namespace BusPrefs {

namespace {
constexpr const char* kCash = "CASH";
constexpr const char* kControls = "CONTROLS";

engine::PrefStore& Store(engine::World& world) {
  return world.System<engine::Prefs>().store();
}
}  // namespace

int GetCash(engine::World& world) {
  if (PlayerPrefsManager* prefs = PlayerPrefsManager::GetInstance(world)) return prefs->GetCash();
  return Store(world).GetInt(kCash);
}

void SetCash(engine::World& world, int cash) {
  if (PlayerPrefsManager* prefs = PlayerPrefsManager::GetInstance(world)) return prefs->SetCash(cash);
  Store(world).SetInt(kCash, cash);
}

std::string GetLevelUnlockStatus(engine::World& world, int level) {
  if (PlayerPrefsManager* prefs = PlayerPrefsManager::GetInstance(world))
    return prefs->GetLevelUnlockStatus(level);
  // The key comes from the manager's static helper, which needs no instance, so its format is not
  // spelled out a second time here.
  return Store(world).GetString(PlayerPrefsManager::LevelUnlockKey(level));
}

void SetLevelUnlockStatus(engine::World& world, int level, const std::string& status) {
  if (PlayerPrefsManager* prefs = PlayerPrefsManager::GetInstance(world))
    return prefs->SetLevelUnlockStatus(level, status);
  Store(world).SetString(PlayerPrefsManager::LevelUnlockKey(level), status);
}

std::string GetControls(engine::World& world) {
  if (PlayerPrefsManager* prefs = PlayerPrefsManager::GetInstance(world)) return prefs->GetControls();
  return Store(world).GetString(kControls);
}

}  // namespace BusPrefs
