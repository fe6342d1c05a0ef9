/*
 * Gives each preference a typed getter and setter over one key of the engine's preference store,
 * with a Check method where callers need to know whether a value was ever written. Values for
 * single settings sit under the fixed keys below, while bus and level values sit under keys built
 * from a number. Callers reach the component through GetInstance, which searches the world once
 * and then reuses the result. On creation it makes itself persistent and then starts loading the
 * main menu.
 */
#include "frontend/PlayerPrefsManager.h"

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scenes/SceneManager.h"

namespace {
// These strings name the saved values. Changing one makes an existing player's stored value
// unreachable, as if it had never been set.
constexpr const char* kGameVol = "GAME_VOL";
constexpr const char* kControls = "CONTROLS";
constexpr const char* kQuality = "QUALITY";
constexpr const char* kCash = "CASH";
// The chosen bus is saved twice: its number here and its name under kPlayerBus. StoreManager
// writes both together when a bus is selected, so code that changes one should change the other.
constexpr const char* kCurrentBus = "CURRENT_BUS_NUM";
constexpr const char* kPlayerBus = "PlayerVehicle";
constexpr const char* kLevelType = "RaceType";
constexpr const char* kAiDifficulty = "AiDifficulty";
constexpr const char* kLaps = "Laps";
constexpr const char* kOpponents = "Opponents";
}  // namespace

PlayerPrefsManager* PlayerPrefsManager::GetInstance(engine::World& world) {
  // A live cached reference skips the search. A failed search stores nothing, so a manager that
  // appears later can still be found.
  if (PlayerPrefsManager* cached = instance.get()) return cached;
  PlayerPrefsManager* found = world.FindObjectOfType<PlayerPrefsManager>();
  if (found) instance = found;
  return found;
}

void PlayerPrefsManager::OnCreate() {
  // The start-up scene only exists to bring this component to life: it survives every load and
  // hands over to the main menu. The cache is left to GetInstance.
  world().DontDestroyOnLoad(gameObject());
  // The load is requested after DontDestroyOnLoad, because this object belongs to the scene that
  // the menu replaces.
  world().System<engine::SceneManager>().LoadSceneAsync("MainMenu");
}

// The store is looked up on each call and not kept in a member, so the class holds no pointer that
// could go stale.
engine::PrefStore& PlayerPrefsManager::store() const {
  return world().System<engine::Prefs>().store();
}

// Bus 3 gives BUS_3_COLOR, so each bus remembers its own colour. The number is not checked: 0 or a
// negative number also makes a key, one that no catalogue bus uses.
std::string PlayerPrefsManager::BusColorKey(int busNum) {
  return "BUS_" + std::to_string(busNum) + "_COLOR";
}
std::string PlayerPrefsManager::BusUnlockKey(int busNum) {
  return "BUS_" + std::to_string(busNum) + "_UNLOCKED";
}
std::string PlayerPrefsManager::LevelUnlockKey(int lvlNum) {
  return "LEVEL_" + std::to_string(lvlNum) + "_UNLOCKED";
}

// The Check methods separate a value that was never written from one that was, so that defaults
// can be written without replacing a player's choice.
bool PlayerPrefsManager::CheckGameVolKey() const {
  return store().HasKey(kGameVol);
}
float PlayerPrefsManager::GetGameVolume() const {
  return store().GetFloat(kGameVol);
}
void PlayerPrefsManager::SetGameVolume(float vol) {
  store().SetFloat(kGameVol, vol);
}
bool PlayerPrefsManager::CheckControlsKey() const {
  return store().HasKey(kControls);
}
std::string PlayerPrefsManager::GetControls() const {
  return store().GetString(kControls);
}
void PlayerPrefsManager::SetControls(const std::string& controls) {
  store().SetString(kControls, controls);
}
bool PlayerPrefsManager::CheckQualityKey() const {
  return store().HasKey(kQuality);
}
std::string PlayerPrefsManager::GetQuality() const {
  return store().GetString(kQuality);
}
void PlayerPrefsManager::SetQuality(const std::string& quality) {
  store().SetString(kQuality, quality);
}
bool PlayerPrefsManager::CheckCurrentBusKey() const {
  return store().HasKey(kCurrentBus);
}
// The number may lie outside the current catalogue, for instance after buses are removed.
// StoreManager checks it after reading and falls back to bus 1.
int PlayerPrefsManager::GetCurrentBusNumber() const {
  return store().GetInt(kCurrentBus);
}
void PlayerPrefsManager::SetCurrentBusNumber(int busNum) {
  store().SetInt(kCurrentBus, busNum);
}
bool PlayerPrefsManager::CheckCurrentBusColorKey(int busNum) const {
  return store().HasKey(BusColorKey(busNum));
}
int PlayerPrefsManager::GetCurrentBusColorNumber(int busNum) const {
  return store().GetInt(BusColorKey(busNum));
}
// Both arguments are plain ints, so the compiler cannot catch a swap: the bus comes first, then
// its colour. StoreManager counts both from 1.
void PlayerPrefsManager::SetCurrentBusColorNumber(int busNum, int colorNum) {
  store().SetInt(BusColorKey(busNum), colorNum);
}
bool PlayerPrefsManager::CheckBusUnlockStatusKey(int busNum) const {
  return store().HasKey(BusUnlockKey(busNum));
}
// The status is text, meant to be compared with the UnlockStatus constants. OwnedBuses requires
// kUnlocked exactly, whereas StoreManager treats whatever is not kLocked as owned.
std::string PlayerPrefsManager::GetBusUnlockStatus(int busNum) const {
  return store().GetString(BusUnlockKey(busNum));
}
void PlayerPrefsManager::SetBusUnlockStatus(int busNum, const std::string& status) {
  store().SetString(BusUnlockKey(busNum), status);
}
int PlayerPrefsManager::GetCash() const {
  return store().GetInt(kCash);
}
// Replaces the whole balance and does not add to it. To spend 300 out of 500, the caller works out
// 200 and passes that.
void PlayerPrefsManager::SetCash(int cash) {
  store().SetInt(kCash, cash);
}
bool PlayerPrefsManager::CheckLevelUnlockStatusKey(int lvlNum) const {
  return store().HasKey(LevelUnlockKey(lvlNum));
}
std::string PlayerPrefsManager::GetLevelUnlockStatus(int lvlNum) const {
  return store().GetString(LevelUnlockKey(lvlNum));
}
void PlayerPrefsManager::SetLevelUnlockStatus(int lvlNum, const std::string& status) {
  store().SetString(LevelUnlockKey(lvlNum), status);
}
// Holds the busName text of the selected bus, not its number.
std::string PlayerPrefsManager::GetPlayerBus() const {
  return store().GetString(kPlayerBus);
}
void PlayerPrefsManager::SetPlayerBus(const std::string& busName) {
  store().SetString(kPlayerBus, busName);
}
// The level type is saved under the key RaceType, so a search of the stored data for the method's
// name finds nothing.
std::string PlayerPrefsManager::GetLevelType() const {
  return store().GetString(kLevelType);
}
void PlayerPrefsManager::SetLevelType(const std::string& lvlType) {
  store().SetString(kLevelType, lvlType);
}
std::string PlayerPrefsManager::GetAIDifficulty() const {
  return store().GetString(kAiDifficulty);
}
void PlayerPrefsManager::SetAIDifficulty(const std::string& difficulty) {
  store().SetString(kAiDifficulty, difficulty);
}
int PlayerPrefsManager::GetTotalLaps() const {
  return store().GetInt(kLaps);
}
void PlayerPrefsManager::SetTotalLaps(int laps) {
  store().SetInt(kLaps, laps);
}
// The AI count is stored under the key Opponents.
int PlayerPrefsManager::GetAICount() const {
  return store().GetInt(kOpponents);
}
void PlayerPrefsManager::SetAICount(int aiCount) {
  store().SetInt(kOpponents, aiCount);
}

// Of the setters, the three that take a number and a value (bus colour, bus unlock, level unlock)
// are not registered here, so they are reached from C++ only.
BUSGAME_REFLECT(PlayerPrefsManager) {
  type.Base<engine::Behaviour>()
      .Operation("CheckGameVolKey", &PlayerPrefsManager::CheckGameVolKey)
      .Operation("GetGameVolume", &PlayerPrefsManager::GetGameVolume)
      .Operation("SetGameVolume", &PlayerPrefsManager::SetGameVolume)
      .Operation("CheckControlsKey", &PlayerPrefsManager::CheckControlsKey)
      .Operation("GetControls", &PlayerPrefsManager::GetControls)
      .Operation("SetControls", &PlayerPrefsManager::SetControls)
      .Operation("CheckQualityKey", &PlayerPrefsManager::CheckQualityKey)
      .Operation("GetQuality", &PlayerPrefsManager::GetQuality)
      .Operation("SetQuality", &PlayerPrefsManager::SetQuality)
      .Operation("CheckCurrentBusKey", &PlayerPrefsManager::CheckCurrentBusKey)
      .Operation("GetCurrentBusNumber", &PlayerPrefsManager::GetCurrentBusNumber)
      .Operation("SetCurrentBusNumber", &PlayerPrefsManager::SetCurrentBusNumber)
      .Operation("CheckCurrentBusColorKey", &PlayerPrefsManager::CheckCurrentBusColorKey)
      .Operation("GetCurrentBusColorNumber", &PlayerPrefsManager::GetCurrentBusColorNumber)
      .Operation("CheckBusUnlockStatusKey", &PlayerPrefsManager::CheckBusUnlockStatusKey)
      .Operation("GetBusUnlockStatus", &PlayerPrefsManager::GetBusUnlockStatus)
      .Operation("GetCash", &PlayerPrefsManager::GetCash)
      .Operation("SetCash", &PlayerPrefsManager::SetCash)
      .Operation("CheckLevelUnlockStatusKey", &PlayerPrefsManager::CheckLevelUnlockStatusKey)
      .Operation("GetLevelUnlockStatus", &PlayerPrefsManager::GetLevelUnlockStatus)
      .Operation("GetPlayerBus", &PlayerPrefsManager::GetPlayerBus)
      .Operation("SetPlayerBus", &PlayerPrefsManager::SetPlayerBus)
      .Operation("GetLevelType", &PlayerPrefsManager::GetLevelType)
      .Operation("SetLevelType", &PlayerPrefsManager::SetLevelType)
      .Operation("GetAIDifficulty", &PlayerPrefsManager::GetAIDifficulty)
      .Operation("SetAIDifficulty", &PlayerPrefsManager::SetAIDifficulty)
      .Operation("GetTotalLaps", &PlayerPrefsManager::GetTotalLaps)
      .Operation("SetTotalLaps", &PlayerPrefsManager::SetTotalLaps)
      .Operation("GetAICount", &PlayerPrefsManager::GetAICount)
      .Operation("SetAICount", &PlayerPrefsManager::SetAICount);
}
