/*
 * Checks what a race takes over from the stored preferences, and how the player's money and
 * unlocks are kept in the same store. Preferences are read while the race is being made, so a test
 * writes its keys first, then makes the race and compares its fields and the log. The money exists
 * twice, as a static balance in memory and as the "Currency" key, and several tests set the two
 * apart to show which one a call starts from.
 */
#include <gtest/gtest.h>

#include "race/DataLoader.h"
#include "race/PlayerData.h"
#include "tests/support/RaceFixture.h"

namespace {

using Kestrel::RaceManager;
using racetest::RaceTrack;

// A race whose controller loads the stored preferences at creation.
RaceManager& LoadingRace(RaceTrack& track, bool withLoader = true) {
  // The loader has to be in the world before the race is made, because that is when the race looks
  // for it.
  if (withLoader) track.world.CreateObject("DataLoader").AddComponent<Kestrel::DataLoader>();
  return track.MakeRace([](RaceManager& r) { r.loadRacePreferences = true; });
}

TEST(RacePreferences, TakesStoredValues) {
  RaceTrack track;
  track.prefs().SetString("PlayerVehicle", "Coach");
  track.prefs().SetString("PlayerName", "Max");
  track.prefs().SetInt("Laps", 5);
  track.prefs().SetInt("Opponents", 3);
  // The spelling matches the enumerator's name, which is the text compared with the stored one; a
  // corrected spelling on one side alone would no longer load.
  track.prefs().SetString("AiDifficulty", "Meduim");
  track.prefs().SetString("RaceType", "Drift");
  RaceManager& race = LoadingRace(track);
  ASSERT_NE(race.playerCar, nullptr);
  EXPECT_EQ(race.playerCar->name, "resources/PlayerVehicles/Coach");
  EXPECT_EQ(race.playerName, "Max");
  EXPECT_EQ(race.totalLaps, 5);
  // The store counts opponents, the race counts all cars, so 3 becomes 4 with the player.
  EXPECT_EQ(race.totalRacers, 4);
  EXPECT_EQ(race.aiDifficulty, Kestrel::OpponentControl::AiDifficulty::Meduim);
  EXPECT_EQ(race._raceType, RaceManager::RaceType::Drift);
  for (const char* line :
       {"Loading Player Vehicle : Coach", "Loading Player Name : Max", "Loading Laps : 5",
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
    // Neither text may count as loaded, not even "Custom", which does name a difficulty.
    EXPECT_FALSE(track.log.Contains("Loading AI Difficulty"));
    // The warning belongs to an empty race type alone: it is expected for the second case, while
    // the unknown text "circuit" is passed over without it.
    EXPECT_EQ(track.log.Contains("Race type was not loaded"), std::string(c.type).empty());
  }
}

TEST(RacePreferences, WarnsWithoutALoaderAndKeepsDesignerValues) {
  RaceTrack track;
  track.prefs().SetInt("Laps", 9);
  RaceManager& race = LoadingRace(track, false);
  EXPECT_TRUE(track.log.Contains("Add a DataLoader component to your scene to load race preferences!"));
  // The stored 9 is ignored and the race keeps its own 3 laps.
  EXPECT_EQ(race.totalLaps, 3);
}

TEST(RacePreferences, RefusesVehicleNamesThatArePaths) {
  // A traversal, a sub-folder, a hidden name, a backslash, a missing vehicle, and a resource that
  // is no vehicle.
  for (const char* name : {"../../templates/TestBus", "../PlayerVehicles/Coach", "Sub/Coach", ".hidden",
                           "a\\b", "Missing", "Signpost"}) {
    RaceTrack track;
    track.prefs().SetString("PlayerVehicle", name);
    RaceManager& race = LoadingRace(track);
    // The missing vehicle is reported in the first frame, where the cars would spawn. Without a
    // player vehicle no racer appears at all, opponents included.
    track.world.Step(0.02f);
    EXPECT_EQ(race.playerCar, nullptr) << name;
    EXPECT_TRUE(track.log.Contains("Please add a player vehicle!")) << name;
    EXPECT_TRUE(track.Racers().empty()) << name;
  }
}

// Works on a store kept in memory, so runs don't share keys. The balance is static, so it is
// cleared before and after each test to keep it from leaking into others.
class PlayerDataTest : public testing::Test {
 protected:
  void SetUp() override { Kestrel::PlayerData::currency = 0; }
  void TearDown() override { Kestrel::PlayerData::currency = 0; }
  engine::PrefStore store{std::string(engine::PrefStore::kInMemory)};
};

TEST_F(PlayerDataTest, AddReloadsTheStoredAmount) {
  store.SetInt("Currency", 1000);
  // Memory holds 0 at this point, so 1,500 can only come from reading the stored 1,000 first.
  // Without that the result would be 500.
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
  // The default of -1 tells a saved 0 from a key that was never written.
  EXPECT_EQ(store.GetInt("Currency", -1), 0);
  Kestrel::PlayerData::currency = 100;
  Kestrel::PlayerData::DeductCurrency(store, 500);
  // The store still holds 0 here, so -400 comes from the 100 in memory: deducting does not reload
  // as adding does. The check is for a positive balance, not for a sufficient one, so the result
  // may drop below zero.
  EXPECT_EQ(store.GetInt("Currency"), -400);
}

// The store is the game's too: the first visit to the kit's front end (no "Currency" yet) and the
// kit's reset must leave the game's cash, ownership and level locks alone.
TEST_F(PlayerDataTest, AFirstLoadSeedsTheCurrencyAndKeepsTheGamesKeys) {
  store.SetInt("CASH", 5000);
  store.SetString("BUS_2_UNLOCKED", "Unlocked");
  store.SetString("LEVEL_3_UNLOCKED", "Unlocked");
  Kestrel::PlayerData::LoadCurrency(store);
  EXPECT_EQ(Kestrel::PlayerData::currency, 100000);
  EXPECT_EQ(store.GetInt("Currency"), 100000);
  // The three keys of the game plus the new "Currency". The starting amount is given only while
  // that key is absent, which is why the 42 below is kept.
  EXPECT_EQ(store.Keys().size(), 4u);
  store.SetInt("Currency", 42);
  Kestrel::PlayerData::LoadCurrency(store);
  EXPECT_EQ(Kestrel::PlayerData::currency, 42);
  Kestrel::PlayerData::Unlock(store, "Coach");
  EXPECT_EQ(store.GetInt("Coach"), 1);
  EXPECT_TRUE(Kestrel::PlayerData::IsUnlocked(store, "Coach"));
}

TEST_F(PlayerDataTest, TheResetDeletesOnlyTheKitsOwnKeys) {
  engine::LogCapture log;
  store.SetInt("CASH", 5000);
  store.SetString("BUS_1_UNLOCKED", "Unlocked");
  store.SetString("LEVEL_3_UNLOCKED", "Unlocked");
  store.SetString("PlayerVehicle", "Bus2");
  store.SetInt("Currency", 7);
  store.SetInt("ArcadeBodyColor_KitCar", 3);
  store.SetInt("Roadster", 1);
  store.SetInt("Stranger", 1);
  // "Roadster" goes because the caller lists it, and "Stranger" stays because nobody does. The
  // currency is not left missing but set back to the starting 100,000.
  Kestrel::PlayerData::ClearData(store, {"Roadster"});
  EXPECT_TRUE(log.Contains("Player data has been reset."));
  EXPECT_EQ(store.GetInt("Currency"), 100000);
  EXPECT_FALSE(store.HasKey("ArcadeBodyColor_KitCar"));
  EXPECT_FALSE(store.HasKey("Roadster"));
  EXPECT_EQ(store.GetInt("Stranger"), 1);
  EXPECT_EQ(store.GetInt("CASH"), 5000);
  EXPECT_EQ(store.GetString("BUS_1_UNLOCKED"), "Unlocked");
  EXPECT_EQ(store.GetString("LEVEL_3_UNLOCKED"), "Unlocked");
  EXPECT_EQ(store.GetString("PlayerVehicle"), "Bus2");
}

}  // namespace
