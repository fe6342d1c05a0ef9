// Drift scoring as a player meets it: points and a multiplier while the car slides fast enough,
// a drift banked after a calm spell (one rounding for the message, the best drift and the total),
// lost on a hard crash, nothing after the finish, and the medal rank from the total.
#include <gtest/gtest.h>

#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "race/DriftPointController.h"
#include "tests/support/RaceFixture.h"
#include "vehicles/Motorbike_Controller.h"

namespace {

using Kestrel::DriftPointController;
using Kestrel::RaceManager;
using racetest::RaceTrack;

constexpr float kFrame = 1.0f / 60.0f;

// Owns a drift race on the test track, with the player's car ready to be pushed around. The first
// step comes before the player is looked up because the cars spawn in the race's first frame.
// Another 0.1 s then runs without sliding, so a test starts with no points.
struct DriftTrack {
  RaceTrack track;
  RaceManager* race = nullptr;
  DriftPointController* drift = nullptr;
  engine::RigidBody* body = nullptr;
  engine::Text* status = nullptr;
  engine::Text* current = nullptr;
  engine::Text* multiplier = nullptr;
  float speed = 10;  // m/s, 22 mph

  DriftTrack() {
    auto text = [&](const char* name) {
      return &track.world.CreateObject(name).AddComponent<engine::Text>();
    };
    status = text("DriftStatus");
    current = text("CurrentDrift");
    multiplier = text("Multiplier");
    track.ui->driftUI.driftStatus = status;
    track.ui->driftUI.currentDriftPoints = current;
    track.ui->driftUI.driftMultiplier = multiplier;
    race = &track.MakeRace([](RaceManager& r) { r._raceType = RaceManager::RaceType::Drift; });
    track.world.Step(kFrame);
    drift = track.Player()->GetComponent<DriftPointController>();
    body = track.Player()->GetComponent<engine::RigidBody>();
    body->set_isKinematic(false);
    Run(0.1f);
  }
  // Frames of the game: the car slides (or not) at `speed` the whole time.
  void Run(float seconds, bool sliding = false) {
    // Rounding matters because a float quotient can land just under a whole number, and truncating
    // would drop a frame: 12 s must give 720 frames and 0.1 s must give 6.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) {
      drift->drifting = sliding;
      // The slide flag and the velocity are set again before each step, so whatever the last step
      // did to the speed cannot build up over a long run.
      body->set_velocity({speed, 0, 0});
      track.world.Step(kFrame);
    }
  }
  // Calls the collision handler directly with nothing but a relative velocity, so the speed of the
  // hit is exact and no second body is needed.
  void Crash(float relativeSpeed) {
    engine::Collision hit;
    hit.relativeVelocity = {relativeSpeed, 0, 0};
    drift->OnCollisionEnter(hit);
  }
};

TEST(DriftScoring, ATwelveSecondDriftBanksThreeTimesSixThousandAndWinsGold) {
  DriftTrack t;
  ASSERT_NE(t.drift, nullptr);
  ASSERT_EQ(t.race->_raceState, RaceManager::RaceState::Racing);
  // At 10 m/s a slide earns 500 points a second, so 12 s give 6,000. The points are a sum of 720
  // float steps, hence the tolerance of 1.
  t.Run(12.0f, true);
  EXPECT_NEAR(t.drift->currentDriftPoints, 6000.0f, 1.0f);
  EXPECT_EQ(t.drift->driftMultiplier, 3) << "up after 5 s and after 10 s";
  t.Run(kFrame);
  EXPECT_EQ(t.current->text, "+ 6,000 Pts");
  EXPECT_EQ(t.multiplier->text, "x 3");

  // With the calm frame above this makes about 2.92 s of calm, just short of the 3 s limit; the
  // next 0.2 s crosses it and banks 6,000 x 3.
  t.Run(2.9f);
  EXPECT_EQ(t.drift->totalDriftPoints, 0.0f) << "not banked before 3 s of calm";
  t.Run(0.2f);
  EXPECT_EQ(t.drift->totalDriftPoints, 18000.0f);
  EXPECT_EQ(t.drift->bestDrift, 18000.0f) << "the same rounding as the total";
  EXPECT_EQ(t.status->text, "+ 18,000") << "and as the message";
  EXPECT_EQ(t.status->color.g, 1.0f);
  EXPECT_NEAR(t.drift->longestDrift, 12.0f, 0.05f);
  EXPECT_EQ(t.drift->driftMultiplier, 1);
  EXPECT_EQ(t.multiplier->text, "");
  t.Run(1.0f);
  EXPECT_EQ(t.track.Player()->rank, 1) << "gold from 10,000 points";
  t.Run(1.5f);
  EXPECT_EQ(t.status->text, "") << "the message shows for 2 s";
}

TEST(DriftScoring, AHardCrashLosesTheDriftAndASecondOneWithinASecondDoesNotCount) {
  DriftTrack t;
  t.Run(2.0f, true);
  t.Crash(4.0f);
  EXPECT_GT(t.drift->currentDriftPoints, 0.0f) << "a bump below 5 m/s keeps the drift";
  // The 1.1 s gap puts the hard hit outside the one-second window even if the mild bump had opened
  // one.
  t.Run(1.1f, true);
  t.Crash(6.0f);
  EXPECT_EQ(t.drift->currentDriftPoints, 0.0f);
  EXPECT_EQ(t.status->text, "Drift Failed!");
  EXPECT_EQ(t.status->color.r, 1.0f);
  t.Run(0.5f, true);
  t.Crash(8.0f);
  EXPECT_GT(t.drift->currentDriftPoints, 0.0f) << "within a second of the last crash";
  // The hit at 8 m/s fell inside the window, so the 30 sliding frames survive: 0.5 s at 500 points
  // a second, with the multiplier still at 1.
  t.Run(4.0f);
  EXPECT_EQ(t.drift->totalDriftPoints, 250.0f) << "the half second after the crash, banked";
}

TEST(DriftScoring, SlidingSlowerThanTenMilesAnHourScoresNothing) {
  DriftTrack slow;
  slow.speed = 2.5f;  // under 6 mph, whatever the step adds
  slow.Run(3.0f, true);
  EXPECT_EQ(slow.drift->currentDriftPoints, 0.0f);
}

TEST(DriftScoring, TheDriftInProgressAtTheFinishIsBankedOnceAndNothingScoresAfter) {
  DriftTrack t;
  t.Run(2.0f, true);
  t.track.Player()->FinishRace();
  // The car is still sliding here, so it is the finish that banks the 1,000 points, not a calm
  // spell.
  t.Run(0.1f, true);
  EXPECT_EQ(t.drift->totalDriftPoints, 1000.0f);
  EXPECT_EQ(t.drift->currentDriftPoints, 0.0f);
  t.Run(5.0f, true);
  EXPECT_EQ(t.drift->currentDriftPoints, 0.0f) << "the AI driving on after the finish scores nothing";
  EXPECT_EQ(t.drift->totalDriftPoints, 1000.0f);
}

TEST(DriftScoring, AMotorbikeNeverScores) {
  DriftTrack t;
  t.track.Player()->gameObject().AddComponent<Kestrel::Motorbike_Controller>();
  // The motorbike part arrives after the drift controller has started, so switching the controller
  // off and on makes it look again; it then turns itself off.
  t.drift->set_enabled(false);
  t.drift->set_enabled(true);
  EXPECT_FALSE(t.drift->enabled());
}

}  // namespace
