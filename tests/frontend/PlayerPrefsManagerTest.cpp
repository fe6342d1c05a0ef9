/*
 * Checks that the preference manager writes fixed keys with fixed types and reads them back. A
 * table of accessors drives the main test, which compares the raw store with the manager's
 * getters, so that a wrong key shared by a setter and its getter still shows. The other tests
 * cover finding the manager, the race sound taking its volume, missing keys, and a start-up that
 * runs from the first scene to the main menu.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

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
  // gtest builds a new fixture object for each test, so each one gets its own world.
  engine::World world;
  // Direct access to the stored values, past the manager under test.
  engine::PrefStore& store() { return world.System<engine::Prefs>().store(); }
};

TEST_F(PlayerPrefsManagerTest, GetInstanceSearchesUntilFoundThenCaches) {
  // A failed search must not be remembered, or the manager created next would never be found.
  EXPECT_EQ(PlayerPrefsManager::GetInstance(world), nullptr);
  auto& first = world.CreateObject("Prefs").AddComponent<PlayerPrefsManager>();
  EXPECT_EQ(PlayerPrefsManager::GetInstance(world), &first);
  world.CreateObject("Prefs2").AddComponent<PlayerPrefsManager>();
  // A second manager does not displace the one already found.
  EXPECT_EQ(PlayerPrefsManager::GetInstance(world), &first);
  // The manager lives in the persistent scene, which is what carries it through scene loads.
  EXPECT_EQ(first.gameObject().scene(), &world.persistentScene());
}

// The kit's race audio finds the game volume through its seam when "MasterVolume" is not set.
TEST_F(PlayerPrefsManagerTest, TheRaceSoundPlaysAtTheGameVolume) {
  world.CreateObject("Prefs").AddComponent<PlayerPrefsManager>().SetGameVolume(0.6f);
  // Silences the listener first, so that 0.6 can only come from the sound manager created on the
  // next line. The volume has to be stored before that, as nothing steps the world afterwards.
  engine::AudioListener::set_volume(world, 0);
  world.CreateObject("Sound").AddComponent<Kestrel::SoundManager>();
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(world), 0.6f);
}

// One accessor pair: the key it must write verbatim, the type and value stored there, the setter,
// the getter (its value printed) and the key check, where there is one.
struct Accessor {
  const char* key;
  const char* type;
  // Kept as text so that one table can hold floats, ints and strings. 0.25 is exact in binary, so
  // it prints without rounding digits.
  const char* stored;
  // A plain function pointer is enough, because the lambdas in the table capture nothing.
  void (*set)(PlayerPrefsManager&);
  std::string (*get)(const PlayerPrefsManager&);
  // Null where the manager has no check for the key, so it is tested before it is called.
  bool (*check)(const PlayerPrefsManager&);
};

using P = PlayerPrefsManager;
// Numbered keys are spelled out in full, so the way they are built is checked too: bus 3 must give
// "BUS_3_COLOR". All rows share one store, so no key may appear twice, or the check before setting
// would fail.
const Accessor kAccessors[] = {
    {"GAME_VOL", "float", "0.25", [](P& p) { p.SetGameVolume(0.25f); },
     [](const P& p) { return fmt::format("{}", p.GetGameVolume()); },
     [](const P& p) { return p.CheckGameVolKey(); }},
    {"CONTROLS", "string", "Steering", [](P& p) { p.SetControls("Steering"); },
     [](const P& p) { return p.GetControls(); }, [](const P& p) { return p.CheckControlsKey(); }},
    {"QUALITY", "string", "High", [](P& p) { p.SetQuality("High"); },
     [](const P& p) { return p.GetQuality(); }, [](const P& p) { return p.CheckQualityKey(); }},
    {"CURRENT_BUS_NUM", "int", "2", [](P& p) { p.SetCurrentBusNumber(2); },
     [](const P& p) { return std::to_string(p.GetCurrentBusNumber()); },
     [](const P& p) { return p.CheckCurrentBusKey(); }},
    {"BUS_3_COLOR", "int", "4", [](P& p) { p.SetCurrentBusColorNumber(3, 4); },
     [](const P& p) { return std::to_string(p.GetCurrentBusColorNumber(3)); },
     [](const P& p) { return p.CheckCurrentBusColorKey(3); }},
    {"BUS_3_UNLOCKED", "string", "Unlocked", [](P& p) { p.SetBusUnlockStatus(3, "Unlocked"); },
     [](const P& p) { return p.GetBusUnlockStatus(3); },
     [](const P& p) { return p.CheckBusUnlockStatusKey(3); }},
    // No validation: what is given is stored.
    {"CASH", "int", "-50", [](P& p) { p.SetCash(-50); },
     [](const P& p) { return std::to_string(p.GetCash()); }, nullptr},
    {"LEVEL_12_UNLOCKED", "string", "Locked", [](P& p) { p.SetLevelUnlockStatus(12, "Locked"); },
     [](const P& p) { return p.GetLevelUnlockStatus(12); },
     [](const P& p) { return p.CheckLevelUnlockStatusKey(12); }},
    {"PlayerVehicle", "string", "Coach", [](P& p) { p.SetPlayerBus("Coach"); },
     [](const P& p) { return p.GetPlayerBus(); }, nullptr},
    {"RaceType", "string", "Circuit", [](P& p) { p.SetLevelType("Circuit"); },
     [](const P& p) { return p.GetLevelType(); }, nullptr},
    {"AiDifficulty", "string", "Meduim", [](P& p) { p.SetAIDifficulty("Meduim"); },
     [](const P& p) { return p.GetAIDifficulty(); }, nullptr},
    {"Laps", "int", "0", [](P& p) { p.SetTotalLaps(0); },
     [](const P& p) { return std::to_string(p.GetTotalLaps()); }, nullptr},
    {"Opponents", "int", "7", [](P& p) { p.SetAICount(7); },
     [](const P& p) { return std::to_string(p.GetAICount()); }, nullptr},
};

TEST_F(PlayerPrefsManagerTest, AccessorsUseTheirKeysVerbatim) {
  auto& prefs = world.CreateObject("Prefs").AddComponent<PlayerPrefsManager>();
  for (const Accessor& a : kAccessors) {
    SCOPED_TRACE(a.key);
    if (a.check) {
      EXPECT_FALSE(a.check(prefs)) << "checked before it was set";
    }
    a.set(prefs);
    // Find returns the value together with its type, so an int stored as a string would be
    // noticed.
    const std::optional<engine::StoredValue> stored = store().Find(a.key);
    // Stops the test here, since the lines below dereference the optional. It also proves the
    // write for "Laps", whose 0 looks like an empty value.
    ASSERT_TRUE(stored.has_value());
    // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(engine::StoredTypeName(*stored), a.type);
    // Formats whichever type is held, so the int -50 becomes "-50" and can be compared with the
    // table's text.
    EXPECT_EQ(std::visit([](const auto& v) { return fmt::format("{}", v); }, *stored), a.stored);
    EXPECT_EQ(a.get(prefs), a.stored);
    if (a.check) {
      EXPECT_TRUE(a.check(prefs));
    }
  }
}

TEST_F(PlayerPrefsManagerTest, MissingKeysReadEmptyAndChecksSeeNothing) {
  auto& prefs = world.CreateObject("Prefs").AddComponent<PlayerPrefsManager>();
  prefs.SetLevelUnlockStatus(1, "Unlocked");
  // Only level 1 is stored. The keys of levels 10 and 11 also begin with "LEVEL_1", so a match on
  // the beginning alone would wrongly find them.
  EXPECT_FALSE(prefs.CheckLevelUnlockStatusKey(10));
  EXPECT_FALSE(prefs.CheckLevelUnlockStatusKey(11)) << "LEVEL_1_UNLOCKED must not match level 11";
  EXPECT_EQ(prefs.GetLevelUnlockStatus(2), "");
  EXPECT_EQ(prefs.GetCash(), 0);
  // Reading the missing cash as 0 must not create the key.
  EXPECT_FALSE(store().HasKey("CASH"));
  EXPECT_FALSE(prefs.CheckGameVolKey());
  EXPECT_EQ(PlayerPrefsManager::LevelUnlockKey(12), "LEVEL_12_UNLOCKED");
  EXPECT_EQ(PlayerPrefsManager::BusColorKey(2), "BUS_2_COLOR");
}

TEST(PlayerPrefsManagerStartup, SurvivesLoadsAndOpensTheMainMenuInTheBackground) {
  // Declared before the world, so it is destroyed after it and hears the whole run.
  engine::LogCapture log;
  engine::World world;
  world.System<engine::AssetDatabase>().SetRoot(std::string(BUSGAME_SOURCE_DIR) + "/tests/assets/race");
  ASSERT_TRUE(world.System<engine::ProjectSettings>().Reload());
  auto& scenes = world.System<engine::SceneManager>();
  ASSERT_TRUE(scenes.LoadSceneNow("Startup"));
  // The main menu is requested at start-up, but the first scene is still the active one right
  // after the load.
  EXPECT_EQ(scenes.activeSceneName(), "Startup");

  // Allows at most 30 frames, half a second at this step, and stops early once the menu is active.
  // The check after the loop tells arrival from running out of frames.
  for (int frame = 0; frame < 30 && scenes.activeSceneName() != "MainMenu"; ++frame) world.Step(1.0f / 60.0f);
  EXPECT_EQ(scenes.activeSceneName(), "MainMenu");
  PlayerPrefsManager* prefs = PlayerPrefsManager::GetInstance(world);
  ASSERT_NE(prefs, nullptr) << "the manager survived the load";
  EXPECT_EQ(prefs->gameObject().scene(), &world.persistentScene());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
