// The replay recorder and player on a bare world: racers are bodies with hand-made recordings,
// so that every frame index the player reads is known.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/Prefs.h"
#include "race/Statistics.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayManager.h"
#include "tests/support/TempFolder.h"

namespace replaytest {
namespace {

using Kestrel::ReplayManager;
namespace fs = std::filesystem;

// Frame k of a recording stands at (k, 0, offset): the racer's x tells which frame it was given.
std::vector<ReplayManager::VehicleState> Frames(int count, float offset = 0) {
  std::vector<ReplayManager::VehicleState> out(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k)
    out[static_cast<std::size_t>(k)].Position = {static_cast<float>(k), 0, offset};
  return out;
}

struct ReplayWorld {
  // Declared before the world, so it is built first and destroyed last and also catches what the
  // world logs at its start and end.
  engine::LogCapture log;
  engine::World world;
  ReplayManager* replay = nullptr;
  std::vector<engine::SceneObject*> bodies;

  // One racer per entry, with that many recorded frames.
  explicit ReplayWorld(std::initializer_list<int> frameCounts) {
    replay = &world.CreateObject("Race").AddComponent<ReplayManager>();
    // The hand-made recordings below replace whatever the list holds, so that index i in racers
    // matches index i in bodies.
    replay->racers.clear();
    float offset = 0;
    for (int count : frameCounts) {
      engine::SceneObject& racer = world.CreateObject("Racer" + std::to_string(bodies.size()));
      racer.AddComponent<engine::SphereCollider>();
      racer.AddComponent<Kestrel::Statistics>();  // idle without a race controller
      auto& body = racer.AddComponent<engine::RigidBody>();
      // Without gravity a body's position comes from its frames alone and does not sag between
      // them.
      body.useGravity = false;
      bodies.push_back(&racer);
      ReplayManager::Racer slot;
      slot.racer = &racer.transform();
      slot.vehicleState = Frames(count, offset);
      replay->racers.push_back(std::move(slot));
      // Racers are 10 m apart in z, which keeps their colliders from touching and lets z tell
      // whose frames a body was given.
      offset += 10;
    }
    // Ends the recording as the end of a race would. The tests read TotalFrames straight after
    // this.
    replay->StopRecording();
  }
  // Sets the state directly and so starts at the current frame, without going through ViewReplay.
  void Play() { replay->replayState = ReplayManager::ReplayState::Playing; }
  void Steps(int n) {
    // Each call lasts exactly one fixed time step, so n calls move the replay on by n times the
    // playback speed.
    for (int i = 0; i < n; ++i) world.Step(world.time().fixedDeltaTime());
  }
  float X(std::size_t racer) const { return bodies[racer]->transform().position().x; }
};

TEST(ReplaySpeeds, ButtonsToggleAndPauseResumesAtNormalSpeed) {
  struct Case {
    const char* what;
    std::vector<int> presses;  // 0 = pause, anything else = a speed button
    int speed;
  };
  const Case cases[] = {
      {"fast-forward twice is normal speed again", {4, 4}, 1},
      {"rewind then fast-forward is fast-forward", {-4, 4}, 4},
      {"pausing a fast-forward and resuming is normal speed", {4, 0, 0}, 1},
      {"a speed button while paused plays at that speed", {0, -4}, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReplayWorld w({20});
    for (int press : c.presses) press == 0 ? w.replay->PauseReplay() : w.replay->AdjustPlaybackSpeed(press);
    EXPECT_EQ(w.replay->PlaybackSpeed(), c.speed);
    // Speed is a matter of how many frames are skipped and not of the world's clock: at speed 4
    // the clock still runs at 1, and no pause may leave it changed.
    EXPECT_FLOAT_EQ(w.world.time().timeScale(), 1.0f);
  }
}

TEST(ReplayPlayback, PlaysFrameByFrameAndLoopsAtTheEnd) {
  ReplayWorld w({10, 10});
  w.Play();
  w.Steps(3);
  EXPECT_EQ(w.replay->CurrentFrame, 3);
  // The percentage is the current frame over the total, 3 / 10.
  EXPECT_FLOAT_EQ(w.replay->ReplayPercent, 0.3f);
  // At normal speed the body is moved by physics to the frame, and is not kinematic.
  EXPECT_FALSE(w.bodies[0]->GetComponent<engine::RigidBody>()->isKinematic());
  EXPECT_NEAR(w.X(0), 3, 1e-3);
  EXPECT_NEAR(w.bodies[1]->transform().position().z, 10, 1e-3);
  w.Steps(5);  // frame 8 of 10 is the last one played
  EXPECT_EQ(w.replay->CurrentFrame, 8);
  EXPECT_EQ(w.replay->restarts(), 0);
  w.Steps(1);  // no HUD in this world: the loop skips the fade
  EXPECT_EQ(w.replay->restarts(), 1);
  EXPECT_EQ(w.replay->CurrentFrame, 0);
  EXPECT_EQ(w.log.Count(engine::LogLevel::Error), 0);
}

TEST(ReplayPlayback, ARacerWithFewerFramesHoldsItsLastOne) {
  // The longer recording sets the length of the replay; going by the shorter one, it could never
  // reach frame 12.
  ReplayWorld w({40, 5});
  w.Play();
  // Three frames per step and four steps lead to frame 12.
  w.replay->AdjustPlaybackSpeed(3);
  w.Steps(4);  // frame 12; the second racer has frames 0..4
  EXPECT_EQ(w.replay->CurrentFrame, 12);
  // Away from normal speed the body is kinematic and is set on its frame, which is why the
  // positions below are compared far more strictly than in normal playback.
  EXPECT_TRUE(w.bodies[1]->GetComponent<engine::RigidBody>()->isKinematic());
  EXPECT_FLOAT_EQ(w.X(0), 12);
  EXPECT_FLOAT_EQ(w.X(1), 4);
}

TEST(ReplayPlayback, AFastRewindStopsAtFrameZeroAndPlaysOn) {
  ReplayWorld w({100});
  w.Play();
  w.replay->CurrentFrame = 5;
  w.replay->AdjustPlaybackSpeed(-7);  // one step goes from 5 to -2
  w.Steps(1);
  // The step lands on 5 - 7 = -2, which is held at 0 because no frame lies before it. The speed
  // drops back to 1 at the same time, so the next two steps reach frame 2.
  EXPECT_EQ(w.replay->CurrentFrame, 0);
  EXPECT_EQ(w.replay->PlaybackSpeed(), 1);
  EXPECT_FLOAT_EQ(w.X(0), 0);
  w.Steps(2);
  EXPECT_EQ(w.replay->CurrentFrame, 2);
}

TEST(ReplayPlayback, ViewReplayWithoutFramesDoesNothing) {
  ReplayWorld w({});
  EXPECT_EQ(w.replay->TotalFrames, 0);
  w.replay->ViewReplay();
  EXPECT_EQ(w.replay->replayState, ReplayManager::ReplayState::NONE);
}

// ---- saved replays

class ReplaySaved : public testing::Test {
 protected:
  // Declared before folder, which is initialised from it. Members are initialised in the order of
  // their declaration.
  engine::testing::TempFolder temp;
  fs::path folder = temp.path();
};

TEST_F(ReplaySaved, TheFileReadsBackWhatWasWritten) {
  std::vector<Kestrel::ReplayFile::Track> tracks(2);
  tracks[0] = {"KitCar", Frames(50)};
  // The offset of 3 tells this track's frames from those of the first, which have z = 0.
  tracks[1] = {"AICar1", Frames(50, 3)};
  // One frame in the middle gets values of its own, so a track read back shifted by a frame would
  // be noticed.
  tracks[1].frames[7].Steer = -0.5f;
  tracks[1].frames[7].Rotation = engine::Quaternion::Euler(0, 90, 0);
  std::string problem;
  const std::string path = (folder / "r.replay").string();
  ASSERT_TRUE(Kestrel::ReplayFile::Write(path, tracks, problem)) << problem;
  std::vector<Kestrel::ReplayFile::Track> read;
  ASSERT_TRUE(Kestrel::ReplayFile::Read(path, read, problem)) << problem;
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].name, "AICar1");
  ASSERT_EQ(read[1].frames.size(), 50u);
  EXPECT_FLOAT_EQ(read[1].frames[7].Steer, -0.5f);
  EXPECT_FLOAT_EQ(read[1].frames[7].Rotation.y, tracks[1].frames[7].Rotation.y);
  EXPECT_FLOAT_EQ(read[1].frames[49].Position.z, 3);
}

TEST_F(ReplaySaved, ADamagedFileIsRefusedWithItsFault) {
  std::vector<Kestrel::ReplayFile::Track> tracks = {{"KitCar", Frames(30)}};
  const std::string path = (folder / "r.replay").string();
  std::string problem;
  ASSERT_TRUE(Kestrel::ReplayFile::Write(path, tracks, problem));
  std::string good;
  {
    std::ifstream in(path, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Damage {
    const char* what;
    std::string bytes;
    const char* fault;
  };
  std::string flipped = good, version = good;
  // The middle of the file falls among the frames, so just the check sum can tell that something
  // changed.
  flipped[good.size() / 2] ^= 0x40;
  // Byte 4 holds the version. The file is not sealed again, yet the version is what gets reported,
  // so it has to be checked before the check sum.
  version[4] = 9;
  // Sealed as the game seals it, but with a rotation of zero length, which turns a body to NaN.
  std::string zeroRotation;
  {
    // Write takes the frame as it is and succeeds; refusing such a rotation is up to Read.
    tracks[0].frames[3].Rotation = engine::Quaternion{0, 0, 0, 0};
    ASSERT_TRUE(Kestrel::ReplayFile::Write(path, tracks, problem));
    // The block closes this stream before the loop below writes to the same path.
    std::ifstream in(path, std::ios::binary);
    zeroRotation.assign(std::istreambuf_iterator<char>(in), {});
  }
  const Damage cases[] = {
      {"a rotation that is not one", zeroRotation, "racer 0: a frame holds a rotation that is not one"},
      {"a changed byte", flipped, "check sum"},
      {"cut short", good.substr(0, good.size() - 100), "check sum"},
      {"another version", version, "version 9"},
      {"not a replay", "hello", "not a replay"},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    {
      // The inner block ends before Read is called, so that the bytes are flushed and the file is
      // closed by then.
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << d.bytes;
    }
    std::vector<Kestrel::ReplayFile::Track> read;
    EXPECT_FALSE(Kestrel::ReplayFile::Read(path, read, problem));
    EXPECT_NE(problem.find(d.fault), std::string::npos) << problem;
    // A refused file may not leave some of its tracks behind in the output.
    EXPECT_TRUE(read.empty());
  }
}

TEST_F(ReplaySaved, SavedBesideThePreferencesAndADamagedOneMovedAsideWithOneError) {
  {
    // The world ends with this block, so the next one can get the frames from nowhere but the
    // file.
    ReplayWorld w({25, 25});
    w.world.System<engine::Prefs>().Open((folder / "prefs.sqlite").string());
    ASSERT_TRUE(w.replay->SaveReplay());
    EXPECT_TRUE(fs::exists(folder / "last_race.replay"));
  }
  {
    // A later run with the same racers plays the saved frames.
    ReplayWorld w({3, 3});
    w.world.System<engine::Prefs>().Open((folder / "prefs.sqlite").string());
    ASSERT_TRUE(w.replay->LoadReplay());
    EXPECT_EQ(w.replay->TotalFrames, 25);
    w.replay->ViewReplay();
    // Twenty steps stay short of frame 23, the last one played of 25, so the replay has not looped
    // yet.
    w.Steps(20);
    EXPECT_NEAR(w.X(0), 20, 1e-3);
    EXPECT_NEAR(w.bodies[1]->transform().position().z, 10, 1e-3);
  }
  {
    // Opening for input and output together keeps the contents, so the put below changes one byte
    // and the length stays the same.
    std::fstream file(folder / "last_race.replay", std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(40);
    file.put('x');
  }
  ReplayWorld w({3});
  w.world.System<engine::Prefs>().Open((folder / "prefs.sqlite").string());
  EXPECT_FALSE(w.replay->LoadReplay());
  EXPECT_EQ(w.log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(w.log.Contains("last_race.replay is damaged"));
  EXPECT_FALSE(fs::exists(folder / "last_race.replay"));
  EXPECT_EQ(w.replay->TotalFrames, 3) << "the race's own recording stays";
}

TEST_F(ReplaySaved, NothingIsSavedWhilePreferencesAreInMemory) {
  ReplayWorld w({10});
  // A store in memory has no folder beside which a replay could be put, so SaveReplay declines and
  // says why in the log.
  w.world.System<engine::Prefs>().Open(":memory:");
  EXPECT_FALSE(w.replay->SaveReplay());
  EXPECT_TRUE(w.log.Contains("kept in memory"));
}

}  // namespace
}  // namespace replaytest
