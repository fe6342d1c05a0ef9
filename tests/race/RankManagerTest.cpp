/*
 * Checks how RankManager orders racers and turns that order into ranks. Trackers supply the
 * completion, Statistics the speed record and the previous rank, and a RacerScore component, where
 * a racer has one, the score. RefreshRacerCount gathers the racers still running, OnUpdate fills
 * and sorts racerRanks, and SetCarRank writes ranks back to Statistics. Most tests set the inputs
 * by hand and call these methods directly, in that order; one runs real frames to check when the
 * ranks are updated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ProgressFixture.h"
#include "race/DriftPointController.h"
#include "race/RacerScore.h"

// The bus game's passenger counter as the ranking sees it: a racer score (the kit's tests link no
// game).
class PickPassengers : public engine::Behaviour, public Kestrel::RacerScore {
 public:
  // The ranking copies this value into the row's score when it fills the table, so a later change
  // shows only after the next refresh.
  int Score() const override { return numberOfPassengersPicked; }
  int numberOfPassengersPicked = 0;
};

namespace Kestrel::testing {
namespace {

using Ranker = RankManager::Ranker;

// Adds helpers to the progress fixture for tests that need a sorted table but no moving vehicles.
class RankManagerTest : public ProgressFixture {
 protected:
  // Sets what the trackers report and re-sorts without running a frame.
  void Rank(std::initializer_list<std::pair<Racer*, float>> completions) {
    for (auto [racer, completion] : completions) racer->tracker->raceCompletion = completion;
    // The list of trackers has to be current before OnUpdate sorts, or racers added since the last
    // count would be missing from the table. Ranks in Statistics are a separate step: tests that
    // check them call SetCarRank afterwards.
    ranks->RefreshRacerCount();
    ranks->OnUpdate();
  }
  // Index 0 is the leader. The checked access throws if the table is shorter than expected.
  engine::SceneObject* RacerAt(std::size_t index) { return ranks->racerRanks.at(index).racer.get(); }
};

TEST_F(RankManagerTest, ComparerOrdersByTheRuleOfTheRace) {
  engine::SceneObject& busA = world.CreateObject("BusA");
  busA.AddComponent<PickPassengers>();
  engine::SceneObject& busB = world.CreateObject("BusB");
  busB.AddComponent<PickPassengers>();
  engine::SceneObject& car = world.CreateObject("Car");

  // A row holds the object, its completion, its score and its speed record. Compare returns a
  // positive number when its first argument is placed better, and the last argument selects the
  // speed trap rule.
  const Ranker ahead{car, 60.0f, 0, 10.0f};
  const Ranker behind{car, 40.0f, 0, 90.0f};
  EXPECT_GT(Ranker::Compare(ahead, behind, false), 0);
  EXPECT_LT(Ranker::Compare(ahead, behind, true), 0);  // speed record decides speed traps
  EXPECT_EQ(Ranker::Compare(ahead, ahead, false), 0);

  // Five passengers at 40 beat two at 60: between two scoring racers the score comes before the
  // distance.
  const Ranker busBehindWithMore{busA, 40.0f, 5, 0.0f};
  const Ranker busAheadWithFewer{busB, 60.0f, 2, 0.0f};
  EXPECT_GT(Ranker::Compare(busBehindWithMore, busAheadWithFewer, false), 0);
  // Level passenger counts fall back to completion, so empty buses are ordered by the road.
  const Ranker emptyBusAhead{busA, 60.0f, 0, 0.0f};
  const Ranker emptyBusBehind{busB, 40.0f, 0, 0.0f};
  EXPECT_GT(Ranker::Compare(emptyBusAhead, emptyBusBehind, false), 0);
  EXPECT_LT(Ranker::Compare(emptyBusBehind, emptyBusAhead, false), 0);
  EXPECT_LT(Ranker::Compare(Ranker{busA, 90.0f, 3, 0.0f}, Ranker{busB, 10.0f, 4, 0.0f}, false), 0);
  // Only when both carry passengers do passengers count.
  const Ranker carAhead{car, 60.0f, 0, 0.0f};
  // The car has no score component, so completion decides, and 40 loses to 60 despite the five
  // passengers.
  EXPECT_LT(Ranker::Compare(busBehindWithMore, carAhead, false), 0);
}

TEST_F(RankManagerTest, EqualCompletionKeepsTheCurrentOrder) {
  Racer a = AddRacer("A", 0.0f);
  Racer b = AddRacer("B", 0.0f);
  // B is added second but already holds rank 1. If ties were settled by the order of adding, A
  // would come first and the check would fail; the swapped ranks below test the other direction.
  a.stats->rank = 2;
  b.stats->rank = 1;
  Rank({{&a, 10.0f}, {&b, 10.0f}});
  EXPECT_EQ(RacerAt(0), b.object);

  a.stats->rank = 1;
  b.stats->rank = 2;
  Rank({{&a, 10.0f}, {&b, 10.0f}});
  EXPECT_EQ(RacerAt(0), a.object);

  // A hundredth of completion outweighs any rank.
  Rank({{&a, 10.0f}, {&b, 10.01f}});
  EXPECT_EQ(RacerAt(0), b.object);
}

TEST_F(RankManagerTest, SetCarRankWritesPositionsFromTheSortedTable) {
  Racer a = AddRacer("A", 0.0f);
  Racer b = AddRacer("B", 0.0f);
  Racer c = AddRacer("C", 0.0f);
  // Completions of 20, 30 and 10 sort to B, A, C. The order of adding differs from the result, so
  // ranks written without sorting would not pass.
  Rank({{&a, 20.0f}, {&b, 30.0f}, {&c, 10.0f}});
  ranks->SetCarRank();
  EXPECT_EQ(b.stats->rank, 1);
  EXPECT_EQ(a.stats->rank, 2);
  EXPECT_EQ(c.stats->rank, 3);
}

TEST_F(RankManagerTest, SpeedTrapRanksBySpeedRecordRegardlessOfDistance) {
  race->_raceType = RaceManager::RaceType::SpeedTrap;
  Racer far = AddRacer("Far", 0.0f);
  Racer fast = AddRacer("Fast", 0.0f);
  // The slower racer is given far more distance, 90 against 5, so only the speed record can put
  // the other one first.
  far.stats->speedRecord = 100.0f;
  fast.stats->speedRecord = 250.0f;
  Rank({{&far, 90.0f}, {&fast, 5.0f}});
  ranks->SetCarRank();
  EXPECT_EQ(fast.stats->rank, 1);
  EXPECT_EQ(far.stats->rank, 2);
}

TEST_F(RankManagerTest, BusesRankByPassengersPicked) {
  Racer a = AddRacer("A", 0.0f);
  Racer b = AddRacer("B", 0.0f);
  a.object->AddComponent<PickPassengers>().numberOfPassengersPicked = 7;
  b.object->AddComponent<PickPassengers>().numberOfPassengersPicked = 3;
  // A has more passengers but is far behind on the road, 10 against 80, so the result shows that
  // the score reached the sorted table.
  Rank({{&a, 10.0f}, {&b, 80.0f}});
  EXPECT_EQ(RacerAt(0), a.object);
  EXPECT_EQ(ranks->racerRanks[0].score, 7);
}

// Right after the start nobody has passengers: the bus furthest along leads, whatever the ranks
// written so far say.
TEST_F(RankManagerTest, BusesLevelOnPassengersRankByCompletion) {
  Racer a = AddRacer("A", 0.0f);
  Racer b = AddRacer("B", 0.0f);
  Racer c = AddRacer("C", 0.0f);
  for (Racer* bus : {&a, &b, &c}) bus->object->AddComponent<PickPassengers>();
  // These ranks disagree with the road on purpose. C is furthest along at 0.5 but holds rank 3, so
  // a tie on passengers settled by the old rank would leave it last.
  a.stats->rank = 1;
  b.stats->rank = 2;
  c.stats->rank = 3;
  Rank({{&a, 0.2f}, {&b, 0.1f}, {&c, 0.5f}});
  ranks->SetCarRank();
  EXPECT_EQ(c.stats->rank, 1);
  EXPECT_EQ(a.stats->rank, 2);
  EXPECT_EQ(b.stats->rank, 3);
}

TEST_F(RankManagerTest, DriftRankIsAMedalFromThePoints) {
  race->_raceType = RaceManager::RaceType::Drift;
  Racer player = AddRacer("Player", 0.0f, true);
  auto& drift = player.object->AddComponent<DriftPointController>();
  // The table is built once. After that only the points change, so SetCarRank has to read them
  // afresh on each call.
  Rank({{&player, 0.0f}});
  struct Case {
    float points;
    int medal;
  };
  // The rank here is a medal, not a place: 10000 points give 1, 5000 give 2, 1000 give 3, and 999
  // falls to 4. The points go up and down between cases, so a medal must also be able to get worse
  // again.
  for (const Case& c :
       {Case{7500, 2}, Case{999, 4}, Case{10000, 1}, Case{5000, 2}, Case{1000, 3}, Case{0, 4}}) {
    SCOPED_TRACE(c.points);
    drift.totalDriftPoints = c.points;
    ranks->SetCarRank();
    EXPECT_EQ(player.stats->rank, c.medal);
  }
}

TEST_F(RankManagerTest, RefreshRacerCountDropsKnockedOutRacersAndTrimsTheTable) {
  Racer a = AddRacer("A", 0.0f);
  Racer b = AddRacer("B", 0.0f);
  Racer c = AddRacer("C", 0.0f);
  ranks->RefreshRacerCount();
  EXPECT_EQ(ranks->totalRacers, 3);
  EXPECT_EQ(ranks->currentRacers, 3);
  EXPECT_EQ(ranks->racerRanks.size(), 3u);

  b.stats->knockedOut = true;
  ranks->RefreshRacerCount();
  ranks->RefreshRacerCount();  // counting again changes nothing
  // The total still includes the racer that was knocked out; only the current count and the
  // tracker list shrink.
  EXPECT_EQ(ranks->totalRacers, 3);
  EXPECT_EQ(ranks->currentRacers, 2);
  // The size is asserted because the next lines index the list. The remaining trackers keep their
  // order, with C moving up into B's place.
  ASSERT_EQ(ranks->racerStats.size(), 2u);
  EXPECT_EQ(ranks->racerStats[0].get(), a.tracker);
  EXPECT_EQ(ranks->racerStats[1].get(), c.tracker);
}

TEST_F(RankManagerTest, RanksFollowTheRaceTwiceASecond) {
  Racer back = AddRacer("Back", 10.0f);
  Racer front = AddRacer("Front", 60.0f);
  ranks->RefreshRacerCount();
  Step(2);
  // Zero is the rank before any has been written.
  EXPECT_EQ(front.stats->rank, 0) << "the first ranks are written 0.1 s after the first frame";
  Step();
  EXPECT_EQ(front.stats->rank, 1);
  EXPECT_EQ(back.stats->rank, 2);

  // Back overtakes: the ranks catch up at the next half-second tick, not before.
  for (int k = 0; k < 40; ++k) {
    Place(back, back.routeDistance + 2.5f);
    Place(front, front.routeDistance + 0.5f);
    Step();
  }
  ASSERT_GT(back.tracker->raceCompletion, front.tracker->raceCompletion);
  // Waiting a full half second lets at least one ranking tick pass, wherever in the interval the
  // loop ended.
  StepSeconds(0.5f);
  EXPECT_EQ(back.stats->rank, 1);
  EXPECT_EQ(front.stats->rank, 2);
}

// A big field with many level rows: the table comes out best first by the race's rule, and rows
// the comparer calls level keep the trackers' order (the sort is stable), for every kind of race.
TEST_F(RankManagerTest, ABigFieldSortsBestFirstAndKeepsLevelRowsInOrder) {
  struct Case {
    const char* name;
    bool buses;  // every racer carries a passenger score
    bool speedTrap;
  };
  // The fixed seed gives the same field on every run, so a failure can be repeated.
  std::mt19937 draw(7);
  for (const Case& c : {Case{"cars by completion", false, false}, Case{"buses by passengers", true, false},
                        Case{"speed trap", true, true}}) {
    SCOPED_TRACE(c.name);
    // The speed trap case has passenger scores too, which checks that the speed record overrides
    // them in a full sort.
    race->_raceType = c.speedTrap ? RaceManager::RaceType::SpeedTrap : RaceManager::RaceType::Circuit;
    std::vector<engine::SceneObject*> made;
    for (int i = 0; i < 37; ++i) {
      Racer racer = AddRacer("R" + std::to_string(i), 0.0f);
      made.push_back(racer.object);
      // Few distinct values, so that many rows are level.
      racer.tracker->raceCompletion = 0.25f * static_cast<float>(draw() % 4);
      racer.stats->rank = static_cast<int>(draw() % 2);
      racer.stats->speedRecord = 50.0f * static_cast<float>(draw() % 3);
      if (c.buses)
        racer.object->AddComponent<PickPassengers>().numberOfPassengersPicked = static_cast<int>(draw() % 3);
    }
    ranks->RefreshRacerCount();
    ranks->OnUpdate();
    // Finds a row's place in the tracker list, which is the order that level rows must keep.
    const auto trackerOrder = [&](const Ranker& row) {
      const auto at = std::find_if(ranks->racerStats.begin(), ranks->racerStats.end(),
                                   [&](const auto& t) { return &t->gameObject() == row.racer.get(); });
      return at - ranks->racerStats.begin();
    };
    ASSERT_EQ(ranks->racerRanks.size(), 37u);
    // Compares neighbouring rows. Writing k + 1 on the left avoids subtracting from an unsigned
    // size, which would wrap around for an empty table.
    for (std::size_t k = 0; k + 1 < ranks->racerRanks.size(); ++k) {
      const Ranker& upper = ranks->racerRanks[k];
      const Ranker& lower = ranks->racerRanks[k + 1];
      const int order = Ranker::Compare(upper, lower, c.speedTrap);
      EXPECT_GE(order, 0) << "row " << k;
      if (order == 0) {
        // Level rows must appear in rising tracker order; an unstable sort could swap them and
        // still pass the check above.
        EXPECT_LT(trackerOrder(upper), trackerOrder(lower)) << "row " << k;
      }
    }
    // Removes the racers at once, so the next case counts only its own 37 and not those of the
    // previous one.
    for (engine::SceneObject* object : made) world.DestroyImmediate(*object);
  }
}

}  // namespace
}  // namespace Kestrel::testing
