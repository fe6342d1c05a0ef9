/*
 * Runs whole races on a small track and checks the order of events: countdown, pause,
 * eliminations, rewards, respawn and replay. The cars appear in the first frame after the race is
 * made, so tests step the world before they touch the player. Time is simulated, and most checks
 * bracket a moment by reading the state shortly before and after it. Results are read from the
 * race state, the UI texts, the active camera and the stored preferences.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/physics/RigidBody.h"
#include "race/PlayerData.h"
#include "race/RaceOutcome.h"
#include "tests/support/RaceFixture.h"

namespace {

using Kestrel::RaceManager;
using racetest::RaceTrack;

struct Shown {
  float at;
  std::string text;
};

// Every change of the countdown text, with the scaled time it appeared at.
std::vector<Shown> WatchCountdown(RaceTrack& track, float seconds,
                                  const std::function<void(float)>& each = {}) {
  std::vector<Shown> shown;
  std::string last;
  // The text is polled after each 0.01 s step, so a recorded time is at most about one step late.
  // The callback runs before the step and therefore sees the state the previous one left.
  for (float t = 0; t < seconds; t += 0.01f) {
    if (each) each(t);
    track.world.Step(0.01f);
    // Because the last text starts out empty, a blank countdown at the beginning is not recorded,
    // but the clearing after "GO!" is.
    if (track.ui->countdownText != last) {
      last = track.ui->countdownText;
      shown.push_back({track.world.time().time(), last});
    }
  }
  return shown;
}

TEST(RaceCountdown, DefaultTimeline) {
  RaceTrack track;
  RaceManager& race = track.MakeRace();
  float startedAt = -1;
  std::vector<Shown> shown = WatchCountdown(track, 9, [&](float) {
    // The negative start value marks "not seen yet", so the first frame with the race running is
    // kept and later ones don't overwrite it.
    if (race.raceStarted && startedAt < 0) startedAt = track.world.time().time();
  });
  ASSERT_EQ(shown.size(), 5u);
  // The first number appears after 4 s and the rest follow a second apart. The race starts
  // together with "GO!" at 7 s, not when the text clears at 8 s.
  const std::pair<const char*, float> want[] = {{"3", 4}, {"2", 5}, {"1", 6}, {"GO!", 7}, {"", 8}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(shown[i].text, want[i].first);
    EXPECT_NEAR(shown[i].at, want[i].second, 0.05f) << want[i].first;
  }
  EXPECT_NEAR(startedAt, 7, 0.05f);
  EXPECT_EQ(race._raceState, RaceManager::RaceState::Racing);
  EXPECT_EQ(track.cameras->active, Kestrel::CameraManager::ActiveCamera::Player);
  EXPECT_TRUE(track.sound->musicPlaying);
  EXPECT_TRUE(track.Player()->GetComponent<engine::CarController>()->canControl);
}

TEST(RaceCountdown, FromZeroShowsOnlyGo) {
  RaceTrack track;
  // Counting from zero skips the numbers but not the wait before them, so "GO!" comes at 4 s,
  // where "3" would have been.
  track.MakeRace([](RaceManager& r) { r.countdownFrom = 0; });
  std::vector<Shown> shown = WatchCountdown(track, 6);
  ASSERT_GE(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "GO!");
  EXPECT_NEAR(shown[0].at, 4, 0.05f);
}

TEST(RaceCountdown, PauseHoldsTheNumbers) {
  RaceTrack track;
  RaceManager& race = track.MakeRace();
  // Halfway between "2" at 5 s and "1" at 6 s, so a countdown that ran on during the pause would
  // show up as a changed text.
  track.Run(5.5f, 0.01f);
  ASSERT_EQ(track.ui->countdownText, "2");
  race.PauseRace();
  EXPECT_EQ(race._raceState, RaceManager::RaceState::Paused);
  EXPECT_EQ(track.world.time().timeScale(), 0.0f);
  EXPECT_EQ(engine::AudioListener::volume(track.world), 0.0f);
  track.Run(10, 0.01f);
  EXPECT_EQ(track.ui->countdownText, "2");
  EXPECT_FALSE(race.raceStarted);
  // The same call pauses and resumes. The 0.6 s that follow bring the scaled clock to about 6.1 s,
  // just past the moment for "1".
  race.PauseRace();
  EXPECT_EQ(track.world.time().timeScale(), 1.0f);
  EXPECT_TRUE(track.sound->volumeRestored);
  track.Run(0.6f, 0.01f);
  EXPECT_EQ(track.ui->countdownText, "1");
}

TEST(RaceCountdown, PauseIsIgnoredOnTheStartingGridAndAfterTheFinish) {
  RaceTrack track;
  RaceManager& race = track.MakeRace([](RaceManager& r) { r.showStartingGrid = true; });
  track.Run(6);
  EXPECT_EQ(track.cameras->active, Kestrel::CameraManager::ActiveCamera::StartingGrid);
  race.PauseRace();
  EXPECT_EQ(race._raceState, RaceManager::RaceState::StartingGrid);
  // The state is put back to Racing by hand while the race counts as completed, so it is the
  // completed flag that makes the pause refuse.
  race.raceCompleted = true;
  race._raceState = RaceManager::RaceState::Racing;
  race.PauseRace();
  EXPECT_EQ(race._raceState, RaceManager::RaceState::Racing);
}

// Sets up an elimination race without a countdown, so that knockouts can be timed from the moment
// the race starts. The player's slot decides the outcome: in front they survive, at the back they
// go first.
class EliminationRace : public testing::Test {
 protected:
  // Four racers; the player starts in `playerSlot` (slot 1 leads, slot 4 trails).
  RaceManager& Start(int playerSlot) {
    RaceManager& race = track.MakeRace([&](RaceManager& r) {
      r._raceType = RaceManager::RaceType::Elimination;
      r._playerSpawnPosition = RaceManager::PlayerSpawnPosition::Selected;
      r.playerStartRank = playerSlot;
      r._aiSpawnType = RaceManager::AISpawnType::Order;
      r.countdownFrom = 0;
      r.countdownDelay = 0;
    });
    // The start is awaited, not assumed, and its time becomes the zero for the knockout times. The
    // 5 s limit keeps a race that never starts from hanging the test.
    track.RunUntil([&] { return race.raceStarted; }, 5);
    startedAt = track.world.time().time();
    return race;
  }
  int KnockedOut() {
    int out = 0;
    for (auto* racer : track.Racers()) out += racer->knockedOut;
    return out;
  }
  RaceTrack track;
  float startedAt = 0;
};

TEST_F(EliminationRace, LastPlaceGoesEveryIntervalAndTheSurvivingPlayerFinishes) {
  RaceManager& race = Start(1);
  ASSERT_EQ(race.eliminationList.size(), 4u);
  std::vector<float> knockouts;
  int seen = 0;
  std::string lastMessage;
  for (float t = 0; t < 100; t += 0.01f) {
    track.world.Step(0.01f);
    // A time is noted when the count changes, so two racers leaving in the same frame would make
    // one entry and fail the check for three. Four racers give knockouts at 30, 60 and 90 s, and
    // the one left over is finished.
    if (KnockedOut() != seen) {
      seen = KnockedOut();
      knockouts.push_back(track.world.time().time() - startedAt);
      lastMessage = track.ui->raceInfoText;
    }
  }
  ASSERT_EQ(knockouts.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(knockouts[static_cast<std::size_t>(i)], 30.0f * static_cast<float>(i + 1), 0.1f);
  EXPECT_NE(lastMessage.find(" eliminated."), std::string::npos) << lastMessage;
  EXPECT_TRUE(track.Player()->finishedRace);
  EXPECT_FALSE(track.Player()->knockedOut);
  EXPECT_TRUE(race.raceCompleted);
  EXPECT_EQ(race._raceState, RaceManager::RaceState::Complete);
  EXPECT_EQ(track.ui->finishedText, "RACE COMPLETED");
  for (auto* racer : track.Racers()) {
    if (racer->knockedOut) {
      // Knocked-out cars stay on the track, so their parts must be on the layer that ignores
      // collisions; the first child stands for them.
      EXPECT_EQ(racer->gameObject().child(0).layer(), racetest::kIgnoreCollisionLayer);
    }
  }
}

TEST_F(EliminationRace, EliminatedPlayerSeesTheFailureAndDrivesOnUnderAi) {
  RaceManager& race = Start(4);
  // Half a second past the first knockout at 30 s, which takes the trailing racer, here the
  // player.
  track.Run(30.5f);
  ASSERT_TRUE(track.Player()->knockedOut);
  EXPECT_EQ(race._raceState, RaceManager::RaceState::KnockedOut);
  EXPECT_EQ(track.ui->failTitle, "ELIMINATED");
  EXPECT_EQ(track.ui->failReason, "You were eliminated from the race.");
  // The message is the racer's name followed by " eliminated.", and the player's name is "You".
  EXPECT_EQ(track.ui->raceInfoText, "You eliminated.");
  EXPECT_TRUE(track.Player()->GetComponent<engine::CarController>()->externalController);
  ASSERT_NE(track.Player()->GetComponent<Kestrel::OpponentControl>(), nullptr);
  EXPECT_TRUE(track.Player()->GetComponent<Kestrel::OpponentControl>()->enabled());
  // This passes the knockouts at 60 and 90 s, after which a single racer is left. The end of the
  // race must not replace the player's knocked-out state.
  track.Run(70);
  EXPECT_FALSE(track.Player()->finishedRace) << "a knocked-out player is never finished as the survivor";
  EXPECT_EQ(race._raceState, RaceManager::RaceState::KnockedOut);
}

TEST(RaceKnockout, TitlesFollowTheRaceType) {
  struct Case {
    RaceManager::RaceType type;
    const char* title;
    const char* reason;
  };
  for (const Case& c :
       {Case{RaceManager::RaceType::LapKnockout, "KNOCKED OUT", "You were knocked out of the race."},
        Case{RaceManager::RaceType::Checkpoints, "TIMED OUT", "You ran out of time."}}) {
    RaceTrack track;
    RaceManager& race = track.MakeRace([&](RaceManager& r) { r._raceType = c.type; });
    track.world.Step(0.02f);
    // Knocks the player out directly, since the wording depends on the race type and not on how
    // the racer came to be out. The step before it is needed for the player to exist.
    race.KnockoutRacer(*track.Player());
    EXPECT_EQ(track.ui->failTitle, c.title);
    EXPECT_EQ(track.ui->failReason, c.reason);
  }
}

class RaceRewardsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The balance is static and outlives a test, so it is cleared before each one.
    Kestrel::PlayerData::currency = 0;
    race = &track.MakeRace([](RaceManager& r) {
      // Row 0 is for first place and row 1 for second, so a position picks the row one below its
      // number.
      r.raceRewards = {{1500, "Coach", "Harbour"}, {200, "", ""}};
    });
    track.world.Step(0.02f);
  }
  RaceTrack track;
  RaceManager* race = nullptr;
};

TEST_F(RaceRewardsTest, FirstPlacePaysAndUnlocks) {
  track.prefs().SetInt("Currency", 1000);
  // The stored 1,000 counts although the balance in memory is 0: 1,000 + 1,500 = 2,500. Rewards
  // are paid at once, while the Complete state follows about 3 s later, between the checks at 2.9
  // and 3.1 s.
  race->EndRace(1);
  EXPECT_EQ(track.prefs().GetInt("Currency"), 2500);
  EXPECT_EQ(track.prefs().GetInt("Coach"), 1);
  EXPECT_EQ(track.prefs().GetInt("Harbour"), 1);
  EXPECT_EQ(track.ui->rewardCurrencyText, "1,500");
  EXPECT_EQ(track.ui->rewardVehicleText, "Coach");
  EXPECT_EQ(track.ui->rewardTrackText, "Harbour");
  EXPECT_TRUE(track.log.Contains("Reward Currency : 1500"));
  EXPECT_TRUE(race->raceCompleted);
  track.Run(2.9f);
  EXPECT_NE(race->_raceState, RaceManager::RaceState::Complete);
  track.Run(0.2f);
  EXPECT_EQ(race->_raceState, RaceManager::RaceState::Complete);
}

// The game's verdict on the player's race (a bus level that ran out of time).
class FailedOutcome : public engine::Behaviour, public Kestrel::RaceOutcome {
 public:
  bool PlayerRaceFailed() const override { return true; }
  std::string NextRace() override { return ""; }
};

TEST_F(RaceRewardsTest, AFailedRaceEndsButPaysAndUnlocksNothing) {
  // Being in the world is enough for the race to find this verdict; nothing hands it over. The
  // stored 1,000 must then stay as it is.
  track.world.CreateObject("Level").AddComponent<FailedOutcome>();
  track.prefs().SetInt("Currency", 1000);
  race->EndRace(1);
  EXPECT_EQ(track.prefs().GetInt("Currency"), 1000);
  EXPECT_FALSE(track.prefs().HasKey("Coach"));
  EXPECT_FALSE(track.prefs().HasKey("Harbour"));
  EXPECT_EQ(track.ui->rewardCurrencyText, "");
  EXPECT_TRUE(race->raceCompleted);
  track.Run(3.1f);
  EXPECT_EQ(race->_raceState, RaceManager::RaceState::Complete);
}

TEST_F(RaceRewardsTest, OwnedUnlockIsNeitherStoredNorShown) {
  // Seven differs from the 1 that an unlock stores, so writing the key again would be noticed. The
  // track of the same row is not owned yet and is still shown.
  track.prefs().SetInt("Coach", 7);
  race->CalculateRaceRewards(1);
  EXPECT_EQ(track.prefs().GetInt("Coach"), 7);
  EXPECT_EQ(track.ui->rewardVehicleText, "");
  EXPECT_EQ(track.ui->rewardTrackText, "Harbour");
}

TEST_F(RaceRewardsTest, PositionsOutsideTheRowsPayNothing) {
  // There are two rows, so 3 is one past the end, and 0 and -1 lie before the start. The missing
  // key shows that not even an unchanged balance is saved.
  for (int position : {0, 3, -1}) race->CalculateRaceRewards(position);
  EXPECT_FALSE(track.prefs().HasKey("Currency"));
  EXPECT_EQ(Kestrel::PlayerData::currency, 0);
}

TEST(RaceRespawn, IgnoredBeforeTheStartThenPlacedAboveTheNode) {
  RaceTrack track;
  RaceManager& race = track.MakeRace([](RaceManager& r) {
    r.countdownDelay = 0;
    r.countdownFrom = 0;
  });
  track.world.Step(0.02f);
  engine::Transform& player = track.Player()->transform();
  engine::Transform& node = track.pathContainer->gameObject().child(1).transform();
  node.set_position({0, 2, 100});
  const engine::Vector3 before = player.position();
  // Before the start the call must do nothing, and the extra step would reveal a move that was
  // merely delayed.
  race.RespawnRacer(player, node, 3);
  track.world.Step(0.02f);
  EXPECT_EQ(player.position(), before);

  track.RunUntil([&] { return race.raceStarted; }, 3);
  auto& body = *player.GetComponent<engine::RigidBody>();
  body.set_isKinematic(false);
  body.set_velocity({0, -4, 12});
  body.set_angularVelocity({1, 2, 3});
  race.ChangeLayer(player, "IgnoreCollision");
  race.RespawnRacer(player, node, 3);
  // The speeds are read while the body is still dynamic, so the zeros come from the respawn and
  // not from the switch to kinematic below.
  EXPECT_EQ(body.velocity(), engine::Vector3::zero());
  EXPECT_EQ(body.angularVelocity(), engine::Vector3::zero());
  body.set_isKinematic(true);
  // The node was raised to a height of 2, and the car is placed 5 above it.
  EXPECT_NEAR(player.position().y, 7.0f, 1e-4f);
  EXPECT_NEAR(engine::Vector3::Distance(player.forward(), node.forward()), 0.0f, 1e-4f);
  // The car was put on the no-collision layer before the respawn. It stays there at 2.9 s and is
  // back on layer 0 at 3.1 s, in line with the 3 passed to the call.
  track.Run(2.9f);
  EXPECT_EQ(player.gameObject().child(0).layer(), racetest::kIgnoreCollisionLayer);
  track.Run(0.2f);
  EXPECT_EQ(player.gameObject().child(0).layer(), 0);
}

TEST(RaceReplay, AutoReplayWithAnEmptyRecordingEndsInComplete) {
  RaceTrack track;
  RaceManager& race = track.MakeRace([](RaceManager& r) { r.autoStartReplay = true; });
  auto& replay = track.raceObject->AddComponent<Kestrel::ReplayManager>();
  track.world.Step(0.02f);
  race.StartRace();
  EXPECT_EQ(replay.replayState, Kestrel::ReplayManager::ReplayState::Recording);
  EXPECT_EQ(replay.racers.size(), 4u);
  // The race ends before any frame is recorded, so there is nothing to play. Recording stops, and
  // the race goes on to Complete without the cinematic camera even though automatic replay is on.
  race.EndRace(2);
  EXPECT_EQ(replay.replayState, Kestrel::ReplayManager::ReplayState::NONE);
  track.Run(3.1f);
  EXPECT_EQ(race._raceState, RaceManager::RaceState::Complete);
  EXPECT_NE(track.cameras->active, Kestrel::CameraManager::ActiveCamera::Cinematic);
}

TEST(RaceReplay, AutoReplayPlaysARecordingAndFreezesItsRacers) {
  RaceTrack track;
  RaceManager& race = track.MakeRace();
  auto& replay = track.raceObject->AddComponent<Kestrel::ReplayManager>();
  track.world.Step(0.02f);
  race.StartRace();
  // Fakes a recording of 120 frames without driving. Ending the race turns this length into the
  // total that playback uses, so it has to be filled before that call.
  replay.racers[0].vehicleState.resize(120);
  race.EndRace(1);
  ASSERT_EQ(replay.TotalFrames, 120);
  // The race was made without automatic replay, so playback is started by hand here.
  race.AutoStartReplay();
  EXPECT_EQ(replay.replayState, Kestrel::ReplayManager::ReplayState::Playing);
  EXPECT_EQ(track.cameras->active, Kestrel::CameraManager::ActiveCamera::Cinematic);
  EXPECT_FLOAT_EQ(track.ui->fadeOutSpeed, 0.5f);
  for (auto* racer : track.Racers()) EXPECT_TRUE(racer->finishedRace);
  EXPECT_FALSE(track.Player()->GetComponent<engine::CarController>()->canControl);
}

}  // namespace
