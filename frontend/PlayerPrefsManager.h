#pragma once
// The one way the game's screens read and write their preference keys. It keeps no copy of any
// value: every getter reads the store and every setter writes it at once, with no validation.
// It also starts the game: it lives in the start-up scene, survives every load and opens the menu.
// Its game volume is the race kit's fallback volume (the kit's GameVolumeSource).
#include <string>
#include "audio/GameVolumeSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/prefs/PrefStore.h"

namespace engine {
class World;
}

class PlayerPrefsManager : public engine::Behaviour, public Kestrel::GameVolumeSource {
 public:
  // The cached manager, or the first active one in the loaded scenes (then cached); null when
  // there is none, and the next call searches again.
  static PlayerPrefsManager* GetInstance(engine::World& world);

  void OnCreate() override;

  bool CheckGameVolKey() const;
  float GetGameVolume() const override;
  void SetGameVolume(float vol);
  bool CheckControlsKey() const;
  std::string GetControls() const;
  void SetControls(const std::string& controls);
  bool CheckQualityKey() const;
  std::string GetQuality() const;
  void SetQuality(const std::string& quality);
  bool CheckCurrentBusKey() const;
  int GetCurrentBusNumber() const;
  void SetCurrentBusNumber(int busNum);
  bool CheckCurrentBusColorKey(int busNum) const;
  int GetCurrentBusColorNumber(int busNum) const;
  void SetCurrentBusColorNumber(int busNum, int colorNum);
  bool CheckBusUnlockStatusKey(int busNum) const;
  std::string GetBusUnlockStatus(int busNum) const;
  void SetBusUnlockStatus(int busNum, const std::string& status);
  int GetCash() const;
  void SetCash(int cash);
  bool CheckLevelUnlockStatusKey(int lvlNum) const;
  std::string GetLevelUnlockStatus(int lvlNum) const;
  void SetLevelUnlockStatus(int lvlNum, const std::string& status);
  std::string GetPlayerBus() const;
  void SetPlayerBus(const std::string& busName);
  std::string GetLevelType() const;
  void SetLevelType(const std::string& lvlType);
  std::string GetAIDifficulty() const;
  void SetAIDifficulty(const std::string& difficulty);
  int GetTotalLaps() const;
  void SetTotalLaps(int laps);
  int GetAICount() const;
  void SetAICount(int aiCount);

  // Composite keys: prefix, the number in plain decimal, suffix.
  static std::string BusColorKey(int busNum);
  static std::string BusUnlockKey(int busNum);
  static std::string LevelUnlockKey(int lvlNum);

 private:
  engine::PrefStore& store() const;

  inline static engine::Ref<PlayerPrefsManager> instance;
};
