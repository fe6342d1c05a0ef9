// The kept ghost's file: what it saves comes back, and a file that is damaged, of another
// version or of another track or vehicle is moved aside with one error and never trusted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "replay/GhostFile.h"

namespace {

using Kestrel::SavedGhost;
namespace GhostFile = Kestrel::GhostFile;

SavedGhost ALap() {
  // The frames differ in x and in steering, so a swapped or shifted frame shows up. The rotation's
  // squared length is 0.38² + 0.92² = 0.9908, close enough to one to be accepted as a rotation.
  SavedGhost ghost;
  ghost.track = "ArcadeCity";
  ghost.vehicle = "KitCar";
  ghost.lapTime = 101.5f;
  ghost.physicsStep = 0.02f;
  for (int i = 0; i < 5; ++i)
    ghost.frames.emplace_back(engine::Vector3{float(i), 0.5f, -2}, engine::Quaternion{0, 0.38f, 0, 0.92f},
                              engine::Vector3{20, 0, 1}, engine::Vector3{0, 0.1f, 0}, 1, 0, 0, -0.2f * i);
  return ghost;
}

// Rewrites the checksum after an edit, so the other checks are reached.
std::string Resealed(std::string bytes) {
  // Start value and multiplier have to match those Encode uses, or a resealed file would be
  // refused for its checksum.
  std::uint64_t hash = 1469598103934665603ull;
  // The last 8 bytes hold the checksum and stay out of the sum, so the input needs at least 8
  // bytes. The cast to unsigned char keeps bytes above 0x7f from being sign-extended into the
  // upper bits of the hash.
  for (std::size_t i = 0; i < bytes.size() - 8; ++i)
    hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
  // The checksum is stored with its least significant byte first.
  for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<char>((hash >> (8 * i)) & 0xff);
  return bytes;
}

TEST(GhostFile, ALapComesBackAsItWasSaved) {
  std::string reason;
  SavedGhost back;
  ASSERT_TRUE(GhostFile::Decode(GhostFile::Encode(ALap()), back, reason)) << reason;
  const SavedGhost lap = ALap();
  EXPECT_EQ(back.track, lap.track);
  EXPECT_EQ(back.vehicle, lap.vehicle);
  // Floats are compared exactly, since the file keeps their four bytes and rounds nothing.
  EXPECT_EQ(back.lapTime, lap.lapTime);
  ASSERT_EQ(back.frames.size(), lap.frames.size());
  EXPECT_EQ(back.frames[3].Position.x, 3.0f);
  EXPECT_EQ(back.frames[3].Rotation.w, 0.92f);
  EXPECT_EQ(back.frames[4].Steer, lap.frames[4].Steer);
}

TEST(GhostFile, AnUntrustworthyFileIsRefusedWithItsReason) {
  const std::string good = GhostFile::Encode(ALap());
  // Counted back from the end: 8 bytes of checksum, then 5 frames of 17 floats, 340 bytes. The 17
  // are position 3, rotation 4, two vectors of 3 and four single values.
  const std::size_t frames = good.size() - 8 - 5 * 17 * 4;
  struct Case {
    const char* what;
    std::function<std::string()> bytes;
    const char* reason;
  };
  // Each case breaks one thing. The resealed ones carry a matching checksum, so the refusal has to
  // come from the check under test; the flipped byte is left unsealed because the checksum is what
  // should catch it.
  const Case cases[] = {
      {"empty", [] { return std::string(); }, "not a ghost file"},
      {"another format", [&] { return "PK" + good.substr(2); }, "not a ghost file"},
      {"another version", [&] { std::string b = good; b[8] = 2; return Resealed(b); }, "version 2"},
      {"a flipped byte", [&] { std::string b = good; b[frames + 9] ^= 0x40; return b; }, "checksum"},
      {"cut short", [&] { return Resealed(good.substr(0, good.size() - 20)); }, "length"},
      {"a frame that is not a number",
       [&] {
         std::string b = good;
         const float nan = std::numeric_limits<float>::quiet_NaN();
         // Four bytes into the first frame lies the y of its position.
         std::memcpy(&b[frames + 4], &nan, 4);
         return Resealed(b);
       },
       "not a number"},
      {"a rotation of zero length (its body would turn to NaN)",
       [&] {
         std::string b = good;
         const float zero = 0;
         // The rotation follows the three floats of the position, so its components lie at 12, 16,
         // 20 and 24 bytes into the frame.
         for (int i = 0; i < 4; ++i) std::memcpy(&b[frames + 12 + 4 * i], &zero, 4);
         return Resealed(b);
       },
       "rotation that is not one"},
  };
  for (const Case& c : cases) {
    std::string reason;
    SavedGhost back;
    EXPECT_FALSE(GhostFile::Decode(c.bytes(), back, reason)) << c.what;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
  }
}

TEST(GhostFile, AForeignOrDamagedFileIsMovedAsideWithOneError) {
  const auto dir = std::filesystem::path(BUSGAME_BINARY_DIR) / "ghost_file_test";
  // Clears what an aborted earlier run may have left behind.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = GhostFile::PathFor((dir / "prefs.sqlite").string(), "ArcadeCity", "KitCar");
  EXPECT_EQ(std::filesystem::path(path).filename(), "prefs-ArcadeCity-KitCar.ghost");
  ASSERT_TRUE(GhostFile::Save(path, ALap()));
  EXPECT_TRUE(GhostFile::Load(path, "ArcadeCity", "KitCar").has_value());

  // The capture starts after the good load, so the counts cover the refusals alone.
  engine::LogCapture log;
  EXPECT_FALSE(GhostFile::Load(path, "LakeTrack", "KitCar").has_value()) << "another track's ghost";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(path));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(std::filesystem::exists(path + ".rejected"));
  // The refusal above moved the file away, so even the right track and vehicle now find nothing.
  EXPECT_FALSE(GhostFile::Load(path, "ArcadeCity", "KitCar").has_value()) << "no file, no ghost";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "a missing file is no error";
  std::filesystem::remove_all(dir);
}

TEST(GhostFile, NothingIsKeptForAnInMemoryStoreAndNamesCannotLeaveTheFolder) {
  EXPECT_EQ(GhostFile::PathFor(":memory:", "ArcadeCity", "KitCar"), "");
  // Dots and slashes in a name become underscores: the six characters before "etc" turn into six
  // of them.
  const std::string path = GhostFile::PathFor("/tmp/x/prefs.sqlite", "../../etc", "Kit/Car");
  EXPECT_EQ(std::filesystem::path(path).parent_path(), "/tmp/x");
  EXPECT_EQ(std::filesystem::path(path).filename(), "prefs-______etc-Kit_Car.ghost");
}

}  // namespace
