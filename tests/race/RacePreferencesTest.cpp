#include <gtest/gtest.h>

#include "frontend/PlayerPrefsManager.h"
#include "race/DataLoader.h"
#include "race/PlayerData.h"
#include "tests/race/RaceFixture.h"

namespace {

using Kestrel::RaceManager;
using racetest::RaceTrack;

// A race whose controller loads the stored preferences at creation.
RaceManager& LoadingRace(RaceTrack& track, bool withLoader = true) {
  if (withLoader) track.world.CreateObject("DataLoader").AddComponent<Kestrel::DataLoader>();
  return track.MakeRace([](RaceManager& r) { r.loadRacePreferences = true; });
}

TEST(RacePreferences, TakesStoredValues) {
  RaceTrack track;
  auto coach = RaceTrack::MakeTemplate("Coach", "Player", {});
  track.world.System<Kestrel::ResourceFolder>().AddTemplate("PlayerVehicles/Coach", coach);
  track.prefs().SetString("PlayerVehicle", "Coach");
  track.prefs().SetString("PlayerName", "Max");
  track.prefs().SetInt("Laps", 5);
  track.prefs().SetInt("Opponents", 3);
  track.prefs().SetString("AiDifficulty", "Meduim");
  track.prefs().SetString("RaceType", "Drift");
  RaceManager& race = LoadingRace(track);
  EXPECT_EQ(race.playerCar, coach);
  EXPECT_EQ(race.playerName, "Max");
  EXPECT_EQ(race.totalLaps, 5);
  EXPECT_EQ(race.totalRacers, 4);
  EXPECT_EQ(race.aiDifficulty, Kestrel::OpponentControl::AiDifficulty::Meduim);
  EXPECT_EQ(race._raceType, RaceManager::RaceType::Drift);
  for (const char* line : {"Loading Player Vehicle : Coach", "Loading Player Name : Max", "Loading Laps : 5",
                           "Loading Racers : 4", "Loading AI Difficulty : Meduim", "Loading Race Type : Drift"})
    EXPECT_TRUE(track.log.Contains(line)) << line;
}

TEST(RacePreferences, IgnoresEmptyAndUnknownTexts) {
  struct Case {
    const char* name;
    const char* difficulty;
    const char* type;
  };
  for (const Case& c : {Case{"", "Custom", "circuit"}, Case{"", "hard", ""}}) {
    RaceTrack track;
    track.prefs().SetString("PlayerName", c.name);
    track.prefs().SetString("AiDifficulty", c.difficulty);
    track.prefs().SetString("RaceType", c.type);
    RaceManager& race = LoadingRace(track, true);
    EXPECT_EQ(race.playerName, "You");
    EXPECT_EQ(race.aiDifficulty, Kestrel::OpponentControl::AiDifficulty::Custom);
    EXPECT_EQ(race._raceType, RaceManager::RaceType::Circuit);
    EXPECT_FALSE(track.log.Contains("Loading AI Difficulty"));
    EXPECT_EQ(track.log.Contains("Race type was not loaded"), std::string(c.type).empty());
  }
}

TEST(RacePreferences, WarnsWithoutALoaderAndKeepsDesignerValues) {
  RaceTrack track;
  track.prefs().SetInt("Laps", 9);
  RaceManager& race = LoadingRace(track, false);
  EXPECT_TRUE(track.log.Contains("Add a DataLoader component to your scene to load race preferences!"));
  EXPECT_EQ(race.totalLaps, 3);
}

TEST(RacePreferences, RefusesVehicleNamesThatArePaths) {
  for (const char* name : {"../Secrets", "Sub/Coach", ".hidden", "a\\b", "Missing"}) {
    RaceTrack track;
    track.world.System<Kestrel::ResourceFolder>().AddTemplate("Sub/Coach", track.playerTemplate);
    track.prefs().SetString("PlayerVehicle", name);
    RaceManager& race = LoadingRace(track);
    track.world.Step(0.02f);
    EXPECT_EQ(race.playerCar, nullptr) << name;
    EXPECT_TRUE(track.log.Contains("Please add a player vehicle!")) << name;
    EXPECT_TRUE(track.Racers().empty()) << name;
  }
}

class PlayerDataTest : public testing::Test {
 protected:
  void SetUp() override { Kestrel::PlayerData::currency = 0; }
  void TearDown() override { Kestrel::PlayerData::currency = 0; }
  engine::PrefStore store{std::string(engine::PrefStore::kInMemory)};
};

TEST_F(PlayerDataTest, AddReloadsTheStoredAmount) {
  store.SetInt("Currency", 1000);
  Kestrel::PlayerData::AddCurrency(store, 500);
  EXPECT_EQ(Kestrel::PlayerData::currency, 1500);
  EXPECT_EQ(store.GetInt("Currency"), 1500);

  store.DeleteKey("Currency");
  Kestrel::PlayerData::AddCurrency(store, 1);  // no key: the in-memory amount stands
  EXPECT_EQ(store.GetInt("Currency"), 1501);
}

TEST_F(PlayerDataTest, DeductOnlyFromAPositiveBalanceButAlwaysSaves) {
  Kestrel::PlayerData::DeductCurrency(store, 500);
  EXPECT_EQ(Kestrel::PlayerData::currency, 0);
  EXPECT_EQ(store.GetInt("Currency", -1), 0);
  Kestrel::PlayerData::currency = 100;
  Kestrel::PlayerData::DeductCurrency(store, 500);
  EXPECT_EQ(store.GetInt("Currency"), -400);
}

TEST_F(PlayerDataTest, LoadWithoutTheKeyResetsTheWholeStore) {
  engine::LogCapture log;
  store.SetString("CASH_LIKE", "x");
  Kestrel::PlayerData::LoadCurrency(store);
  EXPECT_EQ(Kestrel::PlayerData::currency, 100000);
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Currency"}));
  EXPECT_TRUE(log.Contains("Player data has been reset."));
  store.SetInt("Currency", 42);
  Kestrel::PlayerData::LoadCurrency(store);
  EXPECT_EQ(Kestrel::PlayerData::currency, 42);
  Kestrel::PlayerData::Unlock(store, "Coach");
  EXPECT_EQ(store.GetInt("Coach"), 1);
}

class PlayerPrefsManagerTest : public testing::Test {
 protected:
  engine::World world;
  engine::PrefStore& store() { return world.System<engine::Prefs>().store(); }
};

TEST_F(PlayerPrefsManagerTest, GetInstanceSearchesUntilFoundThenCaches) {
  EXPECT_EQ(PlayerPrefsManager::GetInstance(world), nullptr);
  auto& first = world.CreateObject("Prefs").AddComponent<PlayerPrefsManager>();
  EXPECT_EQ(PlayerPrefsManager::GetInstance(world), &first);
  world.CreateObject("Prefs2").AddComponent<PlayerPrefsManager>();
  EXPECT_EQ(PlayerPrefsManager::GetInstance(world), &first);
  EXPECT_EQ(first.gameObject().scene(), &world.persistentScene());
}

TEST_F(PlayerPrefsManagerTest, AccessorsUseTheirKeysVerbatim) {
  auto& prefs = world.CreateObject("Prefs").AddComponent<PlayerPrefsManager>();
  prefs.SetGameVolume(0.25f);
  prefs.SetControls("Steering");
  prefs.SetQuality("High");
  prefs.SetCurrentBusNumber(2);
  prefs.SetCurrentBusColorNumber(3, 4);
  prefs.SetBusUnlockStatus(3, "Unlocked");
  prefs.SetCash(-50);  // no validation: what is given is stored
  prefs.SetLevelUnlockStatus(12, "Locked");
  prefs.SetPlayerBus("Coach");
  prefs.SetLevelType("Circuit");
  prefs.SetAIDifficulty("Meduim");
  prefs.SetTotalLaps(0);
  prefs.SetAICount(7);

  EXPECT_FLOAT_EQ(store().GetFloat("GAME_VOL"), 0.25f);
  EXPECT_EQ(store().GetString("CONTROLS"), "Steering");
  EXPECT_EQ(store().GetString("QUALITY"), "High");
  EXPECT_EQ(store().GetInt("CURRENT_BUS_NUM"), 2);
  EXPECT_EQ(store().GetInt("BUS_3_COLOR"), 4);
  EXPECT_EQ(store().GetString("BUS_3_UNLOCKED"), "Unlocked");
  EXPECT_EQ(store().GetInt("CASH"), -50);
  EXPECT_EQ(store().GetString("LEVEL_12_UNLOCKED"), "Locked");
  EXPECT_EQ(store().GetString("PlayerVehicle"), "Coach");
  EXPECT_EQ(store().GetString("RaceType"), "Circuit");
  EXPECT_EQ(store().GetString("AiDifficulty"), "Meduim");
  EXPECT_EQ(store().GetInt("Laps"), 0);
  EXPECT_EQ(store().GetInt("Opponents"), 7);

  EXPECT_FLOAT_EQ(prefs.GetGameVolume(), 0.25f);
  EXPECT_EQ(prefs.GetControls(), "Steering");
  EXPECT_EQ(prefs.GetQuality(), "High");
  EXPECT_EQ(prefs.GetCurrentBusNumber(), 2);
  EXPECT_EQ(prefs.GetCurrentBusColorNumber(3), 4);
  EXPECT_EQ(prefs.GetBusUnlockStatus(3), "Unlocked");
  EXPECT_EQ(prefs.GetCash(), -50);
  EXPECT_EQ(prefs.GetLevelUnlockStatus(12), "Locked");
  EXPECT_EQ(prefs.GetPlayerBus(), "Coach");
  EXPECT_EQ(prefs.GetLevelType(), "Circuit");
  EXPECT_EQ(prefs.GetAIDifficulty(), "Meduim");
  EXPECT_EQ(prefs.GetTotalLaps(), 0);
  EXPECT_EQ(prefs.GetAICount(), 7);
  EXPECT_TRUE(prefs.CheckGameVolKey() && prefs.CheckControlsKey() && prefs.CheckQualityKey() &&
              prefs.CheckCurrentBusKey() && prefs.CheckCurrentBusColorKey(3) && prefs.CheckBusUnlockStatusKey(3) &&
              prefs.CheckLevelUnlockStatusKey(12));
}

TEST_F(PlayerPrefsManagerTest, MissingKeysReadEmptyAndChecksSeeNothing) {
  auto& prefs = world.CreateObject("Prefs").AddComponent<PlayerPrefsManager>();
  prefs.SetLevelUnlockStatus(1, "Unlocked");
  EXPECT_FALSE(prefs.CheckLevelUnlockStatusKey(10));
  EXPECT_FALSE(prefs.CheckLevelUnlockStatusKey(11)) << "LEVEL_1_UNLOCKED must not match level 11";
  EXPECT_EQ(prefs.GetLevelUnlockStatus(2), "");
  EXPECT_EQ(prefs.GetCash(), 0);
  EXPECT_FALSE(store().HasKey("CASH"));
  EXPECT_FALSE(prefs.CheckGameVolKey());
  EXPECT_EQ(PlayerPrefsManager::LevelUnlockKey(12), "LEVEL_12_UNLOCKED");
  EXPECT_EQ(PlayerPrefsManager::BusColorKey(2), "BUS_2_COLOR");
}

}  // namespace
