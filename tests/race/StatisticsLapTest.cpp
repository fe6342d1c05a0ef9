// Laps, finishing, knockouts by lap and the best lap of a racer on the test track.
#include <gtest/gtest.h>

#include "ProgressFixture.h"
#include "engine/prefs/Prefs.h"
#include "replay/GhostVehicle.h"
#include "vehicles/OpponentControl.h"

namespace Kestrel::testing {
namespace {

constexpr float kGrid = -30.0f;  // racers start 30 m behind the line

class StatisticsLapTest : public ProgressFixture {
 protected:
  engine::PrefStore& prefs() { return world.System<engine::Prefs>().store(); }
  // Records are stored per scene: the key is the prefix followed by the name of the active scene.
  std::string SceneKey(const std::string& prefix) { return prefix + world.activeScene().name(); }
};

TEST_F(StatisticsLapTest, FirstFrameTakesTheRouteNodesInOrder) {
  Racer racer = AddRacer("Bus", kGrid);
  Step();
  // Asserted because the next line reads index 2. The path is filled on the first frame, together
  // with one passed flag for each node.
  ASSERT_EQ(racer.stats->path.size(), 4u);
  EXPECT_EQ(racer.stats->path[2]->gameObject().name(), "Node2");
  EXPECT_EQ(racer.stats->passednodes.size(), 4u);
  EXPECT_EQ(racer.stats->lap, 1);
}

TEST_F(StatisticsLapTest, NodesRegisterInOrderAndRememberTheOneBefore) {
  Racer racer = AddRacer("Bus", kGrid);
  StartRace();
  DriveTo(racer, -8.0f);
  // The look-ahead point has reached node 0: the node the vehicle passed is the last one.
  EXPECT_TRUE(racer.stats->passednodes[0]);
  // The next node to reach is already 1 while the vehicle is still 8 m short of the line. The
  // route is a loop, so the node behind the vehicle is the last one, Node3.
  EXPECT_EQ(racer.stats->currentNodeNumber, 1);
  EXPECT_EQ(racer.stats->lastPassedNode->gameObject().name(), "Node3");
  DriveTo(racer, 150.0f);
  // At 150 m the look-ahead point has passed node 1 but the vehicle has not, so two flags are set
  // while the last passed node is still Node0.
  EXPECT_EQ(racer.stats->passednodes, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(racer.stats->lastPassedNode->gameObject().name(), "Node0");
  EXPECT_FALSE(racer.stats->passedAllNodes);
}

TEST_F(StatisticsLapTest, FinishLineCountsOnlyAfterTheLastNodeAndOncePerLap) {
  Racer racer = AddRacer("Bus", kGrid);
  StartRace();
  DriveTo(racer, 150.0f);
  // Calls the trigger by hand with only two of the four nodes passed, as if a racer turned back
  // over the line.
  racer.stats->OnTriggerEnter(*finishLine);
  EXPECT_EQ(racer.stats->lap, 1) << "no lap before the last node";

  DriveTo(racer, EndOfLap(1));
  EXPECT_EQ(racer.stats->lap, 2);
  // A second contact on the same crossing must not count. A new lap needs all nodes passed again,
  // and the flags have just been cleared.
  racer.stats->OnTriggerEnter(*finishLine);
  EXPECT_EQ(racer.stats->lap, 2) << "the first crossing cleared the node flags";
  EXPECT_FALSE(racer.stats->passedAllNodes);
  EXPECT_EQ(racer.stats->prevLapTime, RaceManager::FormatTime(racer.stats->PrevLapCounter()));
  // Only a rough bound, since the lap time depends on how the fixture drives; the exact times are
  // tested with TimedLap.
  EXPECT_GT(racer.stats->PrevLapCounter(), 20.0f);
  EXPECT_LT(racer.stats->LapTimeCounter(), 1.0f) << "the lap clock restarted";
}

TEST_F(StatisticsLapTest, ThreeLapRaceAnnouncesTheFinalLapAndFinishesWhenLapFourWouldBegin) {
  Racer player = AddRacer("Bus", kGrid, true);
  StartRace();
  DriveTo(player, EndOfLap(1));
  // The lap counter is at 2 of 3 here. The message belongs to the crossing that starts lap 3.
  EXPECT_NE(ui->raceInfoText, "Final Lap!");
  DriveTo(player, EndOfLap(2));
  EXPECT_EQ(player.stats->lap, 3);
  EXPECT_EQ(ui->raceInfoText, "Final Lap!");
  EXPECT_FLOAT_EQ(ui->raceInfoSeconds, 2.0f);
  EXPECT_FALSE(player.stats->finishedRace);

  DriveTo(player, EndOfLap(3));
  EXPECT_TRUE(player.stats->finishedRace);
  EXPECT_TRUE(race->raceCompleted) << "the player's finish ends the race";
  // It drives on under AI control.
  ASSERT_NE(player.object->GetComponent<OpponentControl>(), nullptr);
  EXPECT_TRUE(player.object->GetComponent<OpponentControl>()->enabled());

  // Taken right after the finish, so that another full lap can show that the total clock has
  // stopped. The lap counter rests at 4, one past the length of the race.
  const float totalAtFinish = player.stats->TotalTimeCounter();
  DriveTo(player, EndOfLap(4));
  EXPECT_EQ(player.stats->lap, 4) << "a finished racer counts no more laps";
  EXPECT_FLOAT_EQ(player.stats->TotalTimeCounter(), totalAtFinish);
}

TEST_F(StatisticsLapTest, OpponentFinishingDoesNotEndTheRace) {
  // One lap is enough to finish, which keeps the drive short. Only the player's finish may
  // complete the race.
  race->totalLaps = 1;
  Racer opponent = AddRacer("Opponent", kGrid);
  StartRace();
  DriveTo(opponent, EndOfLap(1));
  EXPECT_TRUE(opponent.stats->finishedRace);
  EXPECT_FALSE(race->raceCompleted);
}

TEST_F(StatisticsLapTest, TimeTrialNeverFinishesByLaps) {
  race->_raceType = RaceManager::RaceType::TimeTrial;
  // With a limit of one lap an ordinary race would end at the first crossing. Here the counter
  // starts at 1 and four crossings bring it to 5 without a finish.
  race->totalLaps = 1;
  Racer player = AddRacer("Bus", kGrid, true);
  StartRace();
  EXPECT_TRUE(player.stats->infiniteLaps);
  DriveTo(player, EndOfLap(4), 40.0f);
  EXPECT_EQ(player.stats->lap, 5);
  EXPECT_FALSE(player.stats->finishedRace);
}

TEST_F(StatisticsLapTest, LapKnockoutOutsTheLastWhenSecondToLastClosesALap) {
  race->_raceType = RaceManager::RaceType::LapKnockout;
  Racer racers[] = {AddRacer("First", 0.0f), AddRacer("Second", 0.0f), AddRacer("Third", 0.0f),
                    AddRacer("Fourth", 0.0f)};
  Step();
  ranks->RefreshRacerCount();
  // Gives completions of 40, 30, 20 and 10, which set the ranks 1 to 4 in the order of the array.
  for (int k = 0; k < 4; ++k) racers[k].tracker->raceCompletion = 40.0f - 10.0f * k;
  ranks->OnUpdate();
  ranks->SetCarRank();
  // The knockout depends on this rank: with four racers running, rank 3 is the second to last.
  ASSERT_EQ(racers[2].stats->rank, 3);

  // Rank 2 closes a lap first and nothing happens. When rank 3 does the same, rank 4 is out and
  // three racers remain.
  racers[1].stats->NewLap();
  EXPECT_FALSE(racers[3].stats->knockedOut) << "only the second to last decides";
  racers[2].stats->NewLap();
  EXPECT_TRUE(racers[3].stats->knockedOut);
  EXPECT_EQ(ranks->currentRacers, 3);
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(racers[k].stats->knockedOut) << k;
}

// Each lap of this drive takes exactly `lapSeconds` on the clock: the racer drives with the clock
// stopped and then waits just before the line with the race running.
class StatisticsBestLapTest : public StatisticsLapTest {
 protected:
  // Leaves raceStarted false on return, so neither crossing the line nor the drive of the next
  // call adds to a lap time. Laps must be passed in rising order, because the racer only drives
  // forward from where it stands.
  void TimedLap(Racer& racer, int lap, float lapSeconds) {
    race->raceStarted = false;
    DriveTo(racer, lap * kLap - 2.0f);
    race->raceStarted = true;
    StepSeconds(lapSeconds);
    race->raceStarted = false;
    DriveTo(racer, EndOfLap(lap));
  }
};

TEST_F(StatisticsBestLapTest, FirstLapStoresBothKeysAndAnEqualLapAnnouncesNothing) {
  race->totalLaps = 10;
  Racer player = AddRacer("Bus", kGrid, true);
  // Takes a frame to set up the racer but does not start the race, since TimedLap switches the
  // race clock itself.
  Step();
  TimedLap(player, 1, 10.0f);
  EXPECT_EQ(player.stats->bestLapTime, "00:10:00");
  EXPECT_FLOAT_EQ(prefs().GetFloat(SceneKey("BestTimeFloat")), 10.0f);
  EXPECT_EQ(prefs().GetString(SceneKey("BestTime")), "00:10:00");
  EXPECT_EQ(ui->raceInfoText, "New best time!");

  // The text stays until something replaces it, so it is cleared to show that an equal lap of 10 s
  // and a slower one of 12 s announce nothing.
  ui->raceInfoText.clear();
  TimedLap(player, 2, 10.0f);
  EXPECT_EQ(ui->raceInfoText, "");
  TimedLap(player, 3, 12.0f);
  EXPECT_EQ(ui->raceInfoText, "");
  EXPECT_EQ(player.stats->bestLapTime, "00:10:00");

  TimedLap(player, 4, 8.0f);
  EXPECT_EQ(ui->raceInfoText, "New best time!");
  EXPECT_EQ(player.stats->bestLapTime, "00:08:00");
  EXPECT_FLOAT_EQ(prefs().GetFloat(SceneKey("BestTimeFloat")), 8.0f);
  EXPECT_EQ(prefs().GetString(SceneKey("BestTime")), "00:08:00");
}

TEST_F(StatisticsBestLapTest, StoredRecordIsOnlyBeatenByAFasterLapAndOnlyThePlayerWritesIt) {
  race->totalLaps = 10;
  // A record of 9 s is stored before the racers exist, as if left by an earlier race.
  prefs().SetFloat(SceneKey("BestTimeFloat"), 9.0f);
  Racer player = AddRacer("Bus", kGrid, true);
  Racer opponent = AddRacer("Opponent", kGrid);
  Step();
  // At 5 s this lap beats the stored 9 s, so only the rule that opponents do not write can keep
  // the record unchanged.
  TimedLap(opponent, 1, 5.0f);
  EXPECT_EQ(opponent.stats->bestLapTime, "00:05:00");
  EXPECT_FLOAT_EQ(prefs().GetFloat(SceneKey("BestTimeFloat")), 9.0f) << "opponents never write the record";

  // The player's clock ran during the opponent's wait too: its lap takes 10 s.
  TimedLap(player, 1, 5.0f);
  // The racer's own best and the stored record are separate: 10 s is its best so far, but it is
  // slower than 9 s and so is neither saved nor announced.
  EXPECT_EQ(player.stats->bestLapTime, "00:10:00") << "the racer's own best still counts";
  EXPECT_FLOAT_EQ(prefs().GetFloat(SceneKey("BestTimeFloat")), 9.0f);
  EXPECT_EQ(ui->raceInfoText, "");
}

TEST_F(StatisticsBestLapTest, GhostAlwaysReplaysTheBestLapSoFar) {
  race->totalLaps = 10;
  Racer player = AddRacer("Bus", kGrid, true);
  auto& recorder = player.object->AddComponent<GhostVehicle>();
  Step();
  // The throttle value serves as a label that tells which lap the ghost replays. The result is -1,
  // a value no lap here uses, when there is no ghost or its recording is empty.
  auto ghostThrottle = [&] {
    GhostVehicle* ghost = race->activeGhostCar ? race->activeGhostCar->GetComponent<GhostVehicle>() : nullptr;
    return ghost && !ghost->vehicleState.empty() ? ghost->vehicleState.front().Throttle : -1.0f;
  };
  auto recordLap = [&](int lap, float seconds, float throttle) {
    // Long enough that each ghost still plays when the next lap ends (it removes itself after its frames).
    recorder.vehicleState.assign(2000, VehicleState{});
    for (auto& frame : recorder.vehicleState) frame.Throttle = throttle;
    TimedLap(player, lap, seconds);
  };

  recordLap(1, 10.0f, 0.5f);
  EXPECT_FLOAT_EQ(ghostThrottle(), 0.5f) << "the first lap becomes the ghost";
  EXPECT_TRUE(recorder.vehicleState.empty()) << "a new lap records from scratch";
  // The 12 s lap is slower than the best of 10 s, so its 0.9 must not appear. The 8 s lap after it
  // is faster and replaces the ghost with 0.7.
  recordLap(2, 12.0f, 0.9f);
  EXPECT_FLOAT_EQ(ghostThrottle(), 0.5f) << "a slower lap brings the kept best lap back";
  recordLap(3, 8.0f, 0.7f);
  EXPECT_FLOAT_EQ(ghostThrottle(), 0.7f);
  // Lets one frame pass, because a new ghost still carries Statistics until then.
  Step();
  EXPECT_EQ(race->activeGhostCar->GetComponent<Statistics>(), nullptr) << "the ghost is no racer";
  EXPECT_TRUE(race->activeGhostCar->GetComponent<GhostVehicle>()->play);
}

}  // namespace
}  // namespace Kestrel::testing
