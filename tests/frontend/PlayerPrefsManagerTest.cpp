#include <gtest/gtest.h>

#include <string>

#include "audio/SoundManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenes/ProjectSettings.h"
#include "engine/scenes/SceneManager.h"
#include "frontend/PlayerPrefsManager.h"

namespace {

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

// The kit's race audio finds the game volume through its seam when "MasterVolume" is not set.
TEST_F(PlayerPrefsManagerTest, TheRaceSoundPlaysAtTheGameVolume) {
  world.CreateObject("Prefs").AddComponent<PlayerPrefsManager>().SetGameVolume(0.6f);
  engine::AudioListener::set_volume(world, 0);
  world.CreateObject("Sound").AddComponent<Kestrel::SoundManager>();
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(world), 0.6f);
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
              prefs.CheckCurrentBusKey() && prefs.CheckCurrentBusColorKey(3) &&
              prefs.CheckBusUnlockStatusKey(3) && prefs.CheckLevelUnlockStatusKey(12));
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

TEST(PlayerPrefsManagerStartup, SurvivesLoadsAndOpensTheMainMenuInTheBackground) {
  engine::LogCapture log;
  engine::World world;
  world.System<engine::AssetDatabase>().SetRoot(std::string(BUSGAME_SOURCE_DIR) + "/tests/assets/race");
  ASSERT_TRUE(world.System<engine::ProjectSettings>().Reload());
  auto& scenes = world.System<engine::SceneManager>();
  ASSERT_TRUE(scenes.LoadSceneNow("Startup"));
  EXPECT_EQ(scenes.activeSceneName(), "Startup");

  for (int frame = 0; frame < 30 && scenes.activeSceneName() != "MainMenu"; ++frame) world.Step(1.0f / 60.0f);
  EXPECT_EQ(scenes.activeSceneName(), "MainMenu");
  PlayerPrefsManager* prefs = PlayerPrefsManager::GetInstance(world);
  ASSERT_NE(prefs, nullptr) << "the manager survived the load";
  EXPECT_EQ(prefs->gameObject().scene(), &world.persistentScene());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
