/*
 * Checks how a PrefStore comes up when its file is damaged, its location is unusable or the
 * process writing it was killed. The parameterised test lets each case spoil a file, opens a store
 * on it and expects one error, the old bytes kept under a new name, and an empty working store.
 * Where no file can be opened, the store is expected to work in memory. The last test forks a
 * child that writes and reports over a pipe, kills it, and compares the reports with the file.
 * Stores close by leaving a scope, before their file is read or reopened.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// The same count and seed give the same bytes on each call, so a test can regenerate the expected
// content instead of keeping a copy.
std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Considers the folder's direct entries. rfind with position 0 can match nowhere but at the start,
// and the sort is needed because directory iteration promises no order.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

// The name becomes part of the GoogleTest test name, so it must be unique and made of letters and
// digits. The damage function gets a path at which no file exists yet and has to create one.
struct DamageCase {
  const char* name;
  std::function<void(const std::string& file)> damage;
};

class DamagedPrefFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedPrefFile, IsMovedAsideWithOneErrorAndAFreshStoreIsUsed) {
  TempFolder folder;
  const std::string file = folder.File("prefs.sqlite");
  GetParam().damage(file);
  // Read before the store opens, because recovery moves this file away and puts a new one in its
  // place.
  const std::string damagedBytes = ReadBytes(file);
  {
    LogCapture log;
    PrefStore store(file);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.CountContaining(file), 1);
    EXPECT_TRUE(log.Contains("damaged"));
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_TRUE(store.SetInt("fresh", 1));
  }
  const std::vector<fs::path> aside = FilesStartingWith(folder.path(), "prefs.sqlite.damaged-");
  ASSERT_FALSE(aside.empty());
  // Comparing inside EXPECT_TRUE makes a failure print the message rather than kilobytes of binary
  // data.
  EXPECT_TRUE(ReadBytes(aside.front()) == damagedBytes) << "the damaged file must be kept unchanged";

  LogCapture log;  // the fresh file is a sound store: no second recovery
  EXPECT_EQ(PrefStore(file).GetInt("fresh"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    PrefStoreRecovery, DamagedPrefFile,
    ::testing::Values(
        DamageCase{"RandomBytes", [](const std::string& file) { WriteBytes(file, RandomBytes(8192, 1)); }},
        DamageCase{"SqliteHeaderThenGarbage",
                   [](const std::string& file) {
                     // The length 16 takes in the zero byte that ends SQLite's header string; with
                     // 8176 random bytes the file comes to 8192.
                     WriteBytes(file, std::string("SQLite format 3\0", 16) + RandomBytes(8176, 2));
                   }},
        DamageCase{"TablePagesOverwritten",
                   [](const std::string& file) {
                     {
                       PrefStore store(file);
                       for (int i = 0; i < 200; ++i)
                         store.SetString("key" + std::to_string(i), std::string(100, 'v'));
                     }
                     std::string bytes = ReadBytes(file);
                     // Guarantees more than 4096 bytes to overwrite after the first 4096. A file
                     // of 20480 bytes, for example, gets 16384 bytes of garbage and keeps its
                     // length.
                     ASSERT_GT(bytes.size(), 8192u);
                     const std::string garbage = RandomBytes(bytes.size() - 4096, 3);
                     bytes.replace(4096, garbage.size(), garbage);  // keep page 1, the header, intact
                     WriteBytes(file, bytes);
                   }},
        DamageCase{"ForeignPrefsTable",
                   [](const std::string& file) {
                     // A sound database, but its "prefs" table is not ours.
                     sqlite3* db = nullptr;
                     ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
                     EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (id INTEGER)", nullptr, nullptr, nullptr),
                               SQLITE_OK);
                     // The raw connection must be closed before the test reads the file and opens
                     // a PrefStore on it.
                     sqlite3_close(db);
                   }},
        DamageCase{"KeyOutOfOrder",
                   [](const std::string& file) {
                     // One key renamed in place: the quick check passes such a file, yet a key
                     // written to it reads back as missing.
                     {
                       PrefStore store(file);
                       for (int i = 0; i < 300; ++i)
                         store.SetString("K" + std::to_string(i), std::string(50, 'v'));
                     }
                     std::string bytes = ReadBytes(file);
                     const auto at = bytes.find("K104");
                     ASSERT_NE(at, std::string::npos);
                     // The new name has the same length, so nothing else in the file shifts.
                     // "FUZZ" sorts before every "K..." key but stands where "K104" stood, which
                     // breaks the order that a search by key relies on.
                     bytes.replace(at, 4, "FUZZ");
                     WriteBytes(file, bytes);
                   }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST(PrefStoreRecovery, SideFilesOfADamagedFileMoveWithIt) {
  TempFolder folder;
  const std::string file = folder.File("prefs.sqlite");
  WriteBytes(file, RandomBytes(4096, 4));
  // SQLite looks for a write-ahead log under the database name plus "-wal", so one left behind
  // would be picked up by the fresh store.
  WriteBytes(file + "-wal", RandomBytes(4096, 5));
  {
    LogCapture log;
    PrefStore store(file);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
  const std::vector<fs::path> aside = FilesStartingWith(folder.path(), "prefs.sqlite.damaged-");
  ASSERT_FALSE(aside.empty());
  const fs::path movedWal = aside.front().string() + "-wal";  // sorted: the main file comes first
  ASSERT_TRUE(fs::exists(movedWal));
  EXPECT_TRUE(ReadBytes(movedWal) == RandomBytes(4096, 5)) << "the damaged WAL must be kept unchanged";
  EXPECT_FALSE(fs::exists(file + "-wal"));  // the fresh store closed cleanly, with no stale WAL
}

TEST(PrefStoreRecovery, UnusableLocationFallsBackToMemoryAndLeavesItAlone) {
  TempFolder folder;
  WriteBytes(folder.path() / "plain-file", "not a folder");
  fs::create_directory(folder.path() / "a-folder");
  // The first path has a regular file as its parent, and the second is itself a directory.
  const std::string unusable[] = {
      folder.File("plain-file/prefs.sqlite"),  // its folder cannot be created
      folder.File("a-folder"),                 // a folder where the file should be
  };
  for (const std::string& path : unusable) {
    LogCapture log;
    PrefStore store(path);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << path;
    EXPECT_FALSE(store.persistent());
    // A successful write does not imply a saved one: in the fallback SetInt returns true while
    // persistent() is false.
    EXPECT_TRUE(store.SetInt("still", 1));
    EXPECT_EQ(store.GetInt("still"), 1);
  }
  EXPECT_EQ(ReadBytes(folder.path() / "plain-file"), "not a folder");
  EXPECT_TRUE(fs::is_directory(folder.path() / "a-folder"));
  EXPECT_TRUE(FilesStartingWith(folder.path(), "a-folder.damaged").empty());
}

// Collects one whole int, since read may return fewer bytes than asked for. End of file and a read
// error both return false, and value may then be partly overwritten.
bool ReadInt(int fd, int& value) {
  char* out = reinterpret_cast<char*>(&value);
  std::size_t got = 0;
  while (got < sizeof value) {
    const ssize_t n = read(fd, out + got, sizeof value - got);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// The child reports each write after SetInt returned; whatever it reported must be on disk
// even though it dies by SIGKILL in the middle of its writes.
TEST(PrefStoreRecovery, ProcessKilledMidWritesKeepsEveryReportedWrite) {
  // Must stay well above kKillAfter, so that the child still has writes to make when the signal
  // arrives.
  constexpr int kWrites = 10000;
  constexpr int kKillAfter = 3000;
  TempFolder folder;
  const std::string file = folder.File("prefs.sqlite");
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    PrefStore store(file);
    for (int i = 0; i < kWrites; ++i) {
      // _exit ends the child at once, without running destructors or returning into the test
      // runner it inherited. The codes 2 and 3 show up in the status message below.
      if (!store.SetInt("write-" + std::to_string(i), i)) _exit(2);
      if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
    pause();  // stay alive so that the end is always a kill
    _exit(0);
  }
  // The parent must give up its copy of the write end; otherwise the pipe never reaches end of
  // file after the child dies, and the draining loop below blocks forever.
  close(pipeFds[1]);
  // Reports count up from 0, so last + 1 is the number received: the first loop stops at last =
  // 2999, after 3000 reports.
  int last = -1;
  for (int reported = 0; reported < kWrites && last + 1 < kKillAfter && ReadInt(pipeFds[0], reported);)
    last = reported;
  kill(child, SIGKILL);
  for (int reported = 0; ReadInt(pipeFds[0], reported);) last = reported;  // reports sent before death
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended early, status " << status;
  // The first loop also ends if the pipe closes early, so the count has to be checked here.
  ASSERT_GE(last + 1, kKillAfter);

  LogCapture log;
  PrefStore store(file);
  // A store left behind by a kill must open normally and not be taken for a damaged one.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  int lost = 0;
  // The default -1 equals no written value, so a missing key counts as lost just like a wrong one.
  // Writes after the last report are not checked, since nothing was promised for them.
  for (int i = 0; i <= last; ++i)
    if (store.GetInt("write-" + std::to_string(i), -1) != i) ++lost;
  EXPECT_EQ(lost, 0) << "of " << last + 1 << " reported writes";
}

}  // namespace
}  // namespace engine
