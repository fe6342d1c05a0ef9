/*
 * Checks what a PrefStore gives back for what was put in: ints, floats and strings under text
 * keys, across overwriting, deletion, reopening and moving. Tests about lasting data write in one
 * scope, let the store close, and read through a second store on the same file; the others use
 * SQLite's ":memory:" name and leave no file. Typed getters are probed with defaults that differ
 * from the stored value, so a fallback cannot pass for a real read. The final test covers the
 * default file path and changes environment variables through a helper that puts them back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using testing::TempFolder;

TEST(PrefStoreValues, SurviveClosingAndReopeningTheFile) {
  TempFolder folder;
  const std::string file = folder.File("nested/folder/prefs.sqlite");  // the folders are created
  {
    PrefStore store(file);
    ASSERT_TRUE(store.persistent());
    EXPECT_TRUE(store.SetInt("CASH", 2500));
    EXPECT_TRUE(store.SetInt("Min", std::numeric_limits<int>::min()));
    EXPECT_TRUE(store.SetFloat("GAME_VOL", 0.35f));
    EXPECT_TRUE(store.SetString("LEVEL_10_UNLOCKED", "Unlocked"));
  }
  PrefStore reopened(file);
  EXPECT_EQ(reopened.Find("CASH"), std::optional<StoredValue>(2500));
  EXPECT_EQ(reopened.Find("Min"), std::optional<StoredValue>(std::numeric_limits<int>::min()));
  EXPECT_EQ(reopened.Find("GAME_VOL"), std::optional<StoredValue>(0.35f));
  EXPECT_EQ(reopened.Find("LEVEL_10_UNLOCKED"), std::optional<StoredValue>(std::string("Unlocked")));
  // Keys come back sorted, not in the order written: "Min" was stored second but is listed last.
  EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"CASH", "GAME_VOL", "LEVEL_10_UNLOCKED", "Min"}));
}

TEST(PrefStoreValues, WritingAnotherTypeReplacesTheValue) {
  PrefStore store(":memory:");
  store.SetInt("Laps", 3);
  store.SetString("Laps", "three");
  EXPECT_EQ(store.Find("Laps"), std::optional<StoredValue>(std::string("three")));
  // The key now holds a string, so GetInt must yield the default: neither the old 3 nor a
  // conversion of the text.
  EXPECT_EQ(store.GetInt("Laps", -1), -1);
  store.SetFloat("Laps", 2.5f);
  EXPECT_EQ(store.Find("Laps"), std::optional<StoredValue>(2.5f));
  EXPECT_EQ(store.GetString("Laps", "none"), "none");
  // A key has one value whatever its type; three writes of three types leave a single entry.
  EXPECT_EQ(store.Keys().size(), 1u);
}

TEST(PrefStoreValues, MissingKeysAndKeysOfAnotherTypeReadTheDefault) {
  PrefStore store(":memory:");
  store.SetString("Name", "Ada");
  store.SetInt("Count", 4);

  EXPECT_EQ(store.GetInt("Missing"), 0);
  EXPECT_EQ(store.GetFloat("Missing"), 0.0f);
  EXPECT_EQ(store.GetString("Missing"), "");
  EXPECT_EQ(store.GetInt("Missing", 7), 7);
  EXPECT_EQ(store.GetFloat("Missing", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("Missing", "dflt"), "dflt");
  // Find tells a missing key apart from a stored zero or empty string, which a getter without a
  // chosen default cannot do.
  EXPECT_EQ(store.Find("Missing"), std::nullopt);

  EXPECT_EQ(store.GetInt("Name"), 0);
  EXPECT_EQ(store.GetFloat("Name", 9.0f), 9.0f);
  EXPECT_EQ(store.GetString("Count"), "");
  EXPECT_EQ(store.GetFloat("Count"), 0.0f);  // an int is not read as a float either
}

TEST(PrefStoreValues, HasKeyDeleteKeyAndDeleteAll) {
  TempFolder folder;
  const std::string file = folder.File("prefs.sqlite");
  {
    PrefStore store(file);
    store.SetInt("a", 1);
    store.SetFloat("b", 2.0f);
    store.SetString("c", "");  // an empty string is still a stored key
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("c"));
    EXPECT_FALSE(store.HasKey("d"));

    EXPECT_TRUE(store.DeleteKey("a"));
    // True means that the deletion went through, not that there was something to delete.
    EXPECT_TRUE(store.DeleteKey("never-there"));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", -1), -1);
  }
  {
    PrefStore store(file);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_TRUE(store.Keys().empty());
    store.SetInt("after", 1);  // the store stays usable after a reset
  }
  // Reopening shows that both the reset and the write after it reached the file.
  EXPECT_EQ(PrefStore(file).Keys(), (std::vector<std::string>{"after"}));
}

TEST(PrefStoreValues, HostileKeysAndValuesAreStoredLiterally) {
  // The rows try SQL fragments, quotes, multi-byte text, pattern wildcards, zero bytes, an empty
  // key and control characters. The strings with zero bytes need explicit lengths, because
  // building them from a plain literal would stop at the first zero and turn the key into "nul".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"x'); DROP TABLE prefs;--", "'); DELETE FROM prefs;--"},
      {"\"double\" and 'single' quotes", "it's \"quoted\""},
      {"Größe 東京 🚌", "naïve café 🚍 ß"},
      {"100% _wild_", "%_*?[]\\"},
      {std::string("nul\0inside", 10), std::string("value\0with\0nuls", 15)},
      {"", "an empty key"},
      {"line\nbreak", "tab\tand\r\n"},
  };
  TempFolder folder;
  const std::string file = folder.File("prefs.sqlite");
  {
    PrefStore store(file);
    for (const auto& [key, value] : cases) EXPECT_TRUE(store.SetString(key, value));
  }
  PrefStore store(file);
  for (const auto& [key, value] : cases) EXPECT_EQ(store.GetString(key, "missing"), value) << key;
  // Catches keys that were merged or cut short on the way, which would change the number of
  // entries.
  EXPECT_EQ(store.Keys().size(), cases.size());
}

TEST(PrefStoreValues, FloatsReadBackBitIdentical) {
  // Includes values that are easily lost in conversion: negative zero, the smallest denormal, both
  // infinities and NaN. The last literal is 2^24 + 1, which a float cannot hold, so it is already
  // 16777216 before it is stored.
  const float values[] = {0.1f,
                          1.0f / 3.0f,
                          -0.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(),
                          16777217.0f};
  TempFolder folder;
  const std::string file = folder.File("prefs.sqlite");
  {
    PrefStore store(file);
    for (std::size_t i = 0; i < std::size(values); ++i)
      EXPECT_TRUE(store.SetFloat(std::to_string(i), values[i]));
  }
  PrefStore store(file);
  for (std::size_t i = 0; i < std::size(values); ++i) {
    // 123 is not among the values, so an entry that was lost or stored as something other than a
    // float shows up as a mismatch.
    const float read = store.GetFloat(std::to_string(i), 123.0f);
    // Bits are compared because == would accept 0.0 for -0.0 and would reject NaN even when it
    // came back intact.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(values[i]))
        << "value " << values[i];
  }
}

TEST(PrefStoreValues, InMemoryStoreWorksAndKeepsNothing) {
  LogCapture log;
  {
    PrefStore store(":memory:");
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(store.SetInt("k", 5));
    EXPECT_EQ(store.GetInt("k"), 5);
  }
  // Each ":memory:" store starts empty; the second one sees nothing of the first.
  EXPECT_FALSE(PrefStore(":memory:").HasKey("k"));
  // Asking for memory is a valid choice, so it logs no error even though the store is not
  // persistent.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(PrefStoreValues, MovedStoreKeepsWorkingAndTheMovedFromOneOnlyLogs) {
  PrefStore original(":memory:");
  original.SetInt("k", 1);
  PrefStore moved(std::move(original));
  EXPECT_EQ(moved.GetInt("k"), 1);

  LogCapture log;
  EXPECT_FALSE(original.SetInt("k", 2));  // NOLINT(bugprone-use-after-move): the point of the test
  EXPECT_EQ(original.GetInt("k", -1), -1);
  // One error for each call on the moved-from store: the write fails and the read returns its
  // default.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// Sets or clears environment variables for one test and restores them afterwards.
class ScopedEnv {
 public:
  // Saves the current value, then sets the new one, or clears the variable when value is null. The
  // old text is copied into a string because the pointer from getenv may become invalid once the
  // environment changes.
  void Set(const char* name, const char* value) {
    if (const char* old = std::getenv(name))
      saved_.emplace_back(name, std::string(old));
    else
      saved_.emplace_back(name, std::nullopt);
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    // Undoes the changes newest first, so a variable set twice ends at its original value: going
    // from "a" to "b" to "c" saves "a" and "b", and restoring writes "b", then "a".
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

 private:
  // The name with its earlier value, or nullopt if the variable was not set, which differs from
  // being set to an empty string.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(PrefStorePath, DefaultPathHonoursXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* expected;
  };
  // An unset, empty or relative XDG_DATA_HOME leads to the same place, .local/share under HOME.
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/busgame/prefs.sqlite"},
      {nullptr, "/home/player/.local/share/busgame/prefs.sqlite"},
      {"", "/home/player/.local/share/busgame/prefs.sqlite"},
      {"relative/dir", "/home/player/.local/share/busgame/prefs.sqlite"},  // invalid under the XDG rules
  };
  for (const Case& c : cases) {
    // Created inside the loop, so each case is undone before the next begins. HOME is fixed as
    // well, which keeps the expected paths independent of the user running the test.
    ScopedEnv env;
    env.Set("HOME", "/home/player");
    env.Set("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(PrefStore::DefaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

}  // namespace
}  // namespace engine
