/*
 * Tests the bus levels on top of the race kit: the level controller, the stations, and the pickup
 * and finish logic on the player's bus. Controller tests let a race track fixture run game time
 * through the objective, the countdown and the level timer. Pickup tests start a race first and
 * then call the bus's trigger handler directly, so no driving or collision is needed. The parts
 * meet in LevelStatics, which holds the current level, its cash and the failed flag, and in the
 * saved preferences, where cash and unlocked levels end up. Level numbers count from 1, while the
 * rows behind them count from 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "bus/BusStation.h"
#include "bus/GameManager.h"
#include "bus/PickPassengers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/FindByType.h"
#include "engine/ui/Text.h"
#include "frontend/LevelStatics.h"
#include "hud/RaceUI.h"
#include "tests/support/RaceFixture.h"

namespace bustest {
namespace {

using namespace engine;

// ---------------------------------------------------------------- level controller

class GameManagerTest : public ::testing::Test {
 protected:
  // Builds a controller with `rows` levels, where level k pays 1000 * k, so a cash value tells
  // which level was picked. The current level is set first, and the activation batch holds back
  // the controller's wake-up until the rows and the timer text are in place.
  GameManager& MakeLevels(int rows, int current, float seconds = 120.0f) {
    LevelStatics::Of(track.world).currentLevel = current;
    World::ActivationBatch batch(track.world);
    SceneObject& o = track.world.CreateObject("GameManager");
    auto& gm = o.AddComponent<GameManager>();
    timer = &track.world.CreateObject("Timer").AddComponent<Text>();
    gm.timerText = timer;
    for (int k = 1; k <= rows; ++k) {
      Levels row;
      row.levelName = "Level " + std::to_string(k);
      row.levelObj = &track.world.CreateObject("Content" + std::to_string(k));
      row.levelObjective = "Objective " + std::to_string(k);
      row.levelTimer = seconds;
      row.levelRewardCash = 1000 * k;
      gm.levels.push_back(row);
    }
    return gm;
  }
  // `level` counts from 1 and must lie within the rows, as the index is not checked.
  bool ContentActive(GameManager& gm, int level) {
    return gm.levels[static_cast<std::size_t>(level - 1)].levelObj->activeSelf();
  }
  // The objective holds game time (and the countdown) until its start button.
  void StartRace(GameManager& gm) {
    // The race is made after the levels, and 2.1 s is long enough for the objective to appear and
    // stop the clock. Only the controller's StartRace lets time run again, after which the
    // countdown needs up to 30 s to start the race.
    Kestrel::RaceManager& race = track.MakeRace();
    track.Run(2.1f);
    EXPECT_FLOAT_EQ(track.world.time().timeScale(), 0.0f);
    EXPECT_FALSE(race.raceStarted);
    gm.StartRace();
    track.RunUntil([&] { return race.raceStarted; }, 30.0f);
    ASSERT_TRUE(race.raceStarted);
  }

  racetest::RaceTrack track;
  // Owned by the world and null until MakeLevels has run.
  Text* timer = nullptr;
};

TEST_F(GameManagerTest, ActivatesOnlyTheChosenLevelAndPublishesItsCash) {
  GameManager& gm = MakeLevels(3, 2);
  // The controller applies the chosen level on its first step, so the contents and the published
  // cash are checked after it.
  track.world.Step(0.02f);
  EXPECT_FALSE(ContentActive(gm, 1));
  EXPECT_TRUE(ContentActive(gm, 2));
  EXPECT_FALSE(ContentActive(gm, 3));
  EXPECT_EQ(GameManager::levelCash(track.world), 2000);
  EXPECT_FALSE(GameManager::isLevelFailed(track.world));
  EXPECT_EQ(timer->text, "02:00");
}

TEST_F(GameManagerTest, ALevelOutsideTheRangePlaysLevelOneWithOneError) {
  // The values just below and just above the valid range of 1 to 3.
  for (int bad : {0, 4}) {
    // A new world and log for either value, so the count of one error is not mixed with the other
    // round.
    racetest::RaceTrack fresh;
    LevelStatics::Of(fresh.world).currentLevel = bad;
    auto& gm = fresh.world.CreateObject("GameManager").AddComponent<GameManager>();
    for (int k = 0; k < 3; ++k) {
      Levels row;
      row.levelObj = &fresh.world.CreateObject("Content");
      // Level 1 pays 10, level 2 pays 11 and level 3 pays 12, so a cash of 10 identifies the first
      // row.
      row.levelRewardCash = 10 + k;
      gm.levels.push_back(row);
    }
    fresh.world.Step(0.02f);
    EXPECT_EQ(fresh.log.Count(LogLevel::Error), 1) << bad;
    // The stored level number is corrected as well as the choice of row, so later readers of the
    // statics also see level 1.
    EXPECT_EQ(LevelStatics::Of(fresh.world).currentLevel, 1);
    EXPECT_EQ(GameManager::levelCash(fresh.world), 10);
    EXPECT_TRUE(gm.levels[0].levelObj->activeSelf());
  }
}

TEST(GameManagerTimer, TextShowsWholeMinutesAndSeconds) {
  // Seconds are cut off, not rounded: 59.9 shows 00:59 and 0.19 shows 00:00. Converting NaN,
  // infinity or 1e30 to an integer is undefined in C++, so such values must give dashes.
  EXPECT_EQ(GameManager::FormatTimer(90.0f), "01:30");
  EXPECT_EQ(GameManager::FormatTimer(59.9f), "00:59");
  EXPECT_EQ(GameManager::FormatTimer(0.19f), "00:00");
  EXPECT_EQ(GameManager::FormatTimer(600.0f), "10:00");
  for (float unshowable : {std::nanf(""), INFINITY, 1e30f})
    EXPECT_EQ(GameManager::FormatTimer(unshowable), "--:--");
}

TEST_F(GameManagerTest, ObjectiveStopsGameTimeUntilTheStartButton) {
  GameManager& gm = MakeLevels(2, 1);
  SceneObject& panel = track.world.CreateObject("Objective");
  gm.objectivePanel = &panel;
  gm.objectiveText = &track.world.CreateObject("ObjectiveText").AddComponent<Text>();
  track.world.Step(0.02f);
  // The panel stays hidden at first and appears only after the 2.1 s run below.
  EXPECT_FALSE(panel.activeSelf());
  track.Run(2.1f);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(gm.objectiveText->text, "Objective 1");
  EXPECT_FLOAT_EQ(track.world.time().timeScale(), 0.0f);
  gm.StartRace();
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_FLOAT_EQ(track.world.time().timeScale(), 1.0f);
}

TEST_F(GameManagerTest, TimeoutFailsTheLevelOnce) {
  GameManager& gm = MakeLevels(1, 1, 3.0f);
  StartRace(gm);
  // As fractions are cut off, 00:03 means that the objective and the countdown took nothing from
  // the level's three seconds.
  EXPECT_EQ(timer->text, "00:03");
  track.RunUntil([&] { return GameManager::isLevelFailed(track.world); }, 10.0f, 0.02f);
  ASSERT_TRUE(GameManager::isLevelFailed(track.world));
  EXPECT_TRUE(track.Player()->finishedRace);
  // The timer may stop a little above zero, and anything below one second already reads 00:00.
  EXPECT_LE(gm.timer(), 0.2f);
  EXPECT_EQ(timer->text, "00:00");
  // Clearing the flag by hand makes a second timeout visible: if the timer were still being
  // judged, the next two seconds would raise it again.
  LevelStatics::Of(track.world).isLevelFailed = false;
  track.Run(2.0f);
  EXPECT_FALSE(GameManager::isLevelFailed(track.world)) << "the timeout is handled once";
}

// The level controller is the race's outcome for the kit: the HUD finds it through the kit's seam.
TEST_F(GameManagerTest, TheHudAsksTheLevelWhetherItFailedAndMovesToTheNextLevel) {
  GameManager& gm = MakeLevels(3, 2);
  track.world.Step(0.02f);
  // The search goes by the kit's interface, not by GameManager, and must arrive at the same
  // object.
  Kestrel::RaceOutcome* outcome = engine::FindActive<Kestrel::RaceOutcome>(track.world);
  ASSERT_EQ(outcome, &gm);
  EXPECT_FALSE(outcome->PlayerRaceFailed());
  LevelStatics::Of(track.world).isLevelFailed = true;
  EXPECT_TRUE(outcome->PlayerRaceFailed());
  // The HUD's Next button logic moves the current level from 2 to 3, which still lies within the
  // three rows.
  track.ui->Next();
  EXPECT_EQ(LevelStatics::Of(track.world).currentLevel, 3);
}

TEST_F(GameManagerTest, FinishingWithHalfASecondLeftIsNotAFailure) {
  GameManager& gm = MakeLevels(1, 1, 3.0f);
  StartRace(gm);
  // With steps of 0.02 s the wait ends just under 0.5 s. The three seconds run after the finish
  // would use that up if the timer kept going, so a rest above 0.3 s shows that it stopped.
  track.RunUntil([&] { return gm.timer() <= 0.5f; }, 10.0f, 0.02f);
  track.Player()->FinishRace();
  track.Run(3.0f);
  EXPECT_FALSE(GameManager::isLevelFailed(track.world));
  EXPECT_GT(gm.timer(), 0.3f) << "the timer stops at the finish";
}

// ---------------------------------------------------------------- stations

struct Station {
  BusStation* station;
  BoxCollider* trigger;
  std::vector<SceneObject*> figures;
};

Station MakeStation(World& world, int figures, const char* name = "Station") {
  // The station draws its passengers when it wakes. The batch delays that until this function
  // returns, when the list, the group and the trigger are all connected, so callers can read
  // numOfPassengers without a step.
  World::ActivationBatch batch(world);
  SceneObject& root = world.CreateObject(name);
  Station s;
  s.station = &root.AddComponent<BusStation>();
  SceneObject& group = world.CreateObject("Passengers", &root.transform());
  for (int i = 0; i < figures; ++i) {
    SceneObject& f = world.CreateObject("P" + std::to_string(i), &group.transform());
    // Figures start hidden, so the ones seen later were switched on by the station.
    f.SetActive(false);
    s.figures.push_back(&f);
    s.station->passengersList.push_back(&f);
  }
  // The trigger hangs under the station and not under the passenger group, so hiding the group
  // does not switch the trigger off too.
  SceneObject& pickup = world.CreateObject("Pickup", &root.transform());
  pickup.set_tag("PickPassenger");
  s.trigger = &pickup.AddComponent<BoxCollider>();
  s.trigger->set_isTrigger(true);
  s.station->passengers = &group;
  s.station->pickupCollider = s.trigger;
  return s;
}

TEST(BusStationTest, FiveFiguresShowTwoToFourNeverFive) {
  std::set<int> seen;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    World world;
    // The seed must be set before the station is built, because the draw happens during
    // MakeStation.
    world.random().Seed(seed);
    Station s = MakeStation(world, 5);
    const int n = s.station->numOfPassengers;
    seen.insert(n);
    // The drawn number fills the list from the front: with 3 drawn, figures 0 to 2 show and 3 and
    // 4 stay hidden.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.figures[static_cast<std::size_t>(i)]->activeSelf(), i < n);
  }
  // Comparing the whole set fails on a 5 and also on a 2, 3 or 4 that never turns up in the sixty
  // seeds.
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

TEST(BusStationTest, AShortListIsAnErrorNamingTheStationAndOffersWhatItHas) {
  for (int figures : {0, 1}) {
    // Declared before the world, so it is already listening when the station wakes and is
    // destroyed after the world.
    LogCapture log;
    World world;
    Station s = MakeStation(world, figures, "Shelter");
    EXPECT_EQ(s.station->numOfPassengers, figures);
    EXPECT_EQ(log.CountContaining("/Shelter"), 1);
  }
  World world;
  EXPECT_EQ(MakeStation(world, 2).station->numOfPassengers, 2) << "exactly two: the draw gives two";
}

// ---------------------------------------------------------------- pickup and finish

class PickupTest : public ::testing::Test {
 protected:
  // The race has to be running before the pickup component joins the player. The step then gives
  // that component a frame of its own before a test calls its trigger handler.
  PickupTest() {
    Kestrel::RaceManager& race = track.MakeRace();
    track.RunUntil([&] { return race.raceStarted; }, 30.0f);
    player = track.Player();
    pick = &player->gameObject().AddComponent<PickPassengers>();
    track.world.Step(0.02f);
    SceneObject& line = track.world.CreateObject("Finish");
    line.set_tag("FinishLine");
    finish = &line.AddComponent<BoxCollider>();
    finish->set_isTrigger(true);
  }
  // A bus level: its controller in the scene, with `total` levels paying `cash` each.
  void Levels(int current, int total, int cash) {
    // The controller normally publishes the cash itself, but no step runs here, so the statics are
    // filled in by hand. CrossFinish can follow at once.
    auto& gm = track.world.CreateObject("GameManager").AddComponent<GameManager>();
    gm.levels.resize(static_cast<std::size_t>(total));
    for (auto& row : gm.levels) row.levelRewardCash = cash;
    LevelStatics& s = LevelStatics::Of(track.world);
    s.currentLevel = current;
    s.totalLevels = total;
    s.levelCash = cash;
  }
  // Sets rank and completion and calls the handler in the same breath. With no step in between,
  // the race kit cannot recalculate either value. The default of 99.5 shows that a finish does not
  // need a full 100 %.
  void CrossFinish(int rank, float completion = 99.5f) {
    player->rank = rank;
    player->GetComponent<Kestrel::ProgressTracker>()->raceCompletion = completion;
    pick->OnTriggerEnter(*finish);
  }
  // A race HUD with just the reward line of the results panel.
  Kestrel::RaceUI& Hud() {
    // Steps the world so that the HUD is up before the finish. Tests call this before Levels,
    // which keeps that step away from the hand-set statics.
    auto& ui = track.world.CreateObject("HUD").AddComponent<Kestrel::RaceUI>();
    ui.rewardTexts.rewardCurrency = &track.world.CreateObject("Reward").AddComponent<engine::Text>();
    track.world.Step(0.02f);
    return ui;
  }
  racetest::RaceTrack track;
  Kestrel::Statistics* player = nullptr;
  PickPassengers* pick = nullptr;
  BoxCollider* finish = nullptr;
};

TEST_F(PickupTest, AStationIsServedOnceAndNotWhileGoingTheWrongWay) {
  Station s = MakeStation(track.world, 5);
  const int waiting = s.station->numOfPassengers;
  player->goingWrongway = true;
  // The trigger fires while the bus goes the wrong way, which must neither count passengers nor
  // use up the station.
  pick->OnTriggerEnter(*s.trigger);
  EXPECT_EQ(pick->numberOfPassengersPicked, 0);
  EXPECT_TRUE(s.trigger->gameObject().activeSelf()) << "still available";
  player->goingWrongway = false;
  pick->OnTriggerEnter(*s.trigger);
  // Called directly, the handler runs again even though the trigger object is already switched
  // off. The count must stay at `waiting` and not double.
  pick->OnTriggerEnter(*s.trigger);
  EXPECT_EQ(pick->numberOfPassengersPicked, waiting);
  EXPECT_FALSE(s.station->passengers->activeSelf());
  EXPECT_FALSE(s.trigger->gameObject().activeSelf());
}

TEST_F(PickupTest, ThePassengersAreTheBussScoreInTheKitsRanking) {
  pick->numberOfPassengersPicked = 4;
  // The passenger count reaches the ranking table during a step, not at the moment it is set.
  track.world.Step(0.02f);
  const Kestrel::RankManager& ranks = *Kestrel::RankManager::instance;
  const auto row = std::find_if(ranks.racerRanks.begin(), ranks.racerRanks.end(),
                                [&](const auto& r) { return r.racer.get() == &player->gameObject(); });
  ASSERT_NE(row, ranks.racerRanks.end());
  EXPECT_EQ(row->score, 4);
}

TEST_F(PickupTest, WinningUnlocksALockedNextLevelAndPaysOnce) {
  // Winning level 3 concerns the key of level 4, and 200 saved plus 1500 won gives 1700.
  Levels(3, 10, 1500);
  track.prefs().SetString("LEVEL_4_UNLOCKED", "Locked");
  track.prefs().SetInt("CASH", 200);
  CrossFinish(1);
  EXPECT_EQ(track.prefs().GetString("LEVEL_4_UNLOCKED"), "Unlocked");
  EXPECT_EQ(track.prefs().GetInt("CASH"), 1700);
  EXPECT_TRUE(player->finishedRace);
  // Driving on under AI control and crossing again pays nothing more.
  track.prefs().SetString("LEVEL_4_UNLOCKED", "Locked");
  // The key was locked again by hand so that a repeated unlock would show, and a repeated payment
  // would make 3200.
  CrossFinish(1, 100.0f);
  EXPECT_EQ(track.prefs().GetInt("CASH"), 1700);
  EXPECT_EQ(track.prefs().GetString("LEVEL_4_UNLOCKED"), "Locked");
}

// The same bus raced outside a bus level (the kit's arcade), after a bus level was played: the
// statics still name that level and its cash, but nothing is paid or unlocked.
TEST_F(PickupTest, OutsideABusLevelTheFinishPaysAndUnlocksNothing) {
  LevelStatics& s = LevelStatics::Of(track.world);
  s.currentLevel = 2;
  s.totalLevels = 5;
  s.levelCash = 1500;
  track.prefs().SetString("LEVEL_3_UNLOCKED", "Locked");
  track.prefs().SetInt("CASH", 5000);
  CrossFinish(1);
  EXPECT_TRUE(player->finishedRace);
  EXPECT_EQ(track.prefs().GetInt("CASH"), 5000);
  EXPECT_EQ(track.prefs().GetString("LEVEL_3_UNLOCKED"), "Locked");
}

TEST_F(PickupTest, TheLastLevelStillPaysAndAnUnlockedLevelIsLeftAlone) {
  // Level 10 is the last of 10, so there is no level 11 to open. The odd text in its key would
  // reveal any write, while the 900 is still paid on top of nothing saved.
  Levels(10, 10, 900);
  track.prefs().SetString("LEVEL_11_UNLOCKED", "Whatever");
  CrossFinish(1);
  EXPECT_EQ(track.prefs().GetInt("CASH"), 900);
  EXPECT_EQ(track.prefs().GetString("LEVEL_11_UNLOCKED"), "Whatever");
}

TEST_F(PickupTest, SecondPlaceOrNoProgressPaysNothingButFinishes) {
  // The next level exists and is locked, so the rank of 2 alone is what withholds the cash and the
  // unlock.
  Levels(1, 5, 700);
  track.prefs().SetString("LEVEL_2_UNLOCKED", "Locked");
  CrossFinish(2);
  EXPECT_EQ(track.prefs().GetInt("CASH"), 0);
  EXPECT_EQ(track.prefs().GetString("LEVEL_2_UNLOCKED"), "Locked");
  EXPECT_TRUE(player->finishedRace);
}

// The results panel tells the cash the level paid, not the race kit's own reward; a kit race's HUD
// keeps the kit's line.
TEST_F(PickupTest, TheResultsRewardLineStatesTheCashTheLevelPaid) {
  Kestrel::RaceUI& ui = Hud();
  Levels(2, 5, 1500);
  CrossFinish(1);
  // The line groups thousands with a comma, while the saved amount below is the plain number 1500.
  EXPECT_EQ(ui.rewardTexts.rewardCurrency->text, "Cash earned : 1,500");
  EXPECT_EQ(track.prefs().GetInt("CASH"), 1500);
}

TEST_F(PickupTest, ALostLevelStatesThatItPaidNothing) {
  Kestrel::RaceUI& ui = Hud();
  Levels(2, 5, 1500);
  // Third place pays nothing, and the line must say 0 although the level's cash is set to 1500.
  CrossFinish(3);
  EXPECT_EQ(ui.rewardTexts.rewardCurrency->text, "Cash earned : 0");
}

TEST_F(PickupTest, DroppingOntoTheLineWithoutALapDrivenIsNoFinish) {
  Levels(1, 5, 700);
  // The start (nothing driven yet), a stuck respawn at the finish-line node, under half a lap.
  for (float completion : {0.0f, 0.6f, 10.0f}) {  // three laps: half of one is 16.7 %
    // Rank 1 would win, so only the low completion holds the finish back. A lap is 33.3 % here,
    // and all three values lie under half of that.
    CrossFinish(1, completion);
    EXPECT_FALSE(player->finishedRace) << completion;
    EXPECT_EQ(track.prefs().GetInt("CASH"), 0);
  }
}

TEST_F(PickupTest, AFailedLevelIsNotPaidWhenTheBusCrossesTheLineLater) {
  Levels(1, 5, 700);
  LevelStatics::Of(track.world).isLevelFailed = true;
  // Ends the race before the line is reached, as a timeout does, so the crossing in first place
  // comes too late to pay.
  player->FinishRace();
  CrossFinish(1);
  EXPECT_EQ(track.prefs().GetInt("CASH"), 0);
}

}  // namespace
}  // namespace bustest
