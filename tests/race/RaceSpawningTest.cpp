/*
 * Builds small races on a RaceTrack and checks what RaceManager puts on the grid: lap and racer
 * limits, slots, names, opponents and the extra parts of time trial, drift and ghost cars. Most
 * tests set fields in the MakeRace callback, take one 0.02 s step in which the racers spawn, and
 * then read both the manager's fields, which spawning corrects in place, and the objects in the
 * world. Spawn settings have to be in place before that first step. The ghost tests then call
 * CreateGhostVehicle by hand, while the clock tests call static functions and need no world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <set>

#include "engine/render/MeshRenderer.h"
#include "race/DriftPointController.h"
#include "race/TimeTrialConfig.h"
#include "replay/GhostVehicle.h"
#include "tests/support/RaceFixture.h"

namespace {

using Kestrel::RaceManager;
using racetest::RaceTrack;

// Each row gives the requested values first and the corrected ones after them. The corrected
// values are read back from the same RaceManager fields, and the number of racers in the world
// must agree with them. For example, 6 racers on 4 spawn points must leave totalRacers at 4 and
// four racers on the track.
TEST(RaceSpawning, ClampsLapsRacersAndPlayerRank) {
  struct Case {
    int laps, racers, rank, spawnPoints;
    int wantLaps, wantRacers, wantRank;
  };
  const Case cases[] = {
      {0, 4, 1, 4, 1, 4, 1},        // no laps -> one lap
      {5000, 4, 1, 4, 1000, 4, 1},  // too many laps
      {3, 6, 1, 4, 3, 4, 1},        // more racers than grid slots
      {3, 0, 1, 4, 3, 1, 1},        // no racers -> the player alone
      {3, 4, 9, 4, 3, 4, 4},        // a selected slot past the grid
  };
  for (const Case& c : cases) {
    RaceTrack track(c.spawnPoints);
    RaceManager& race = track.MakeRace([&](RaceManager& r) {
      r.totalLaps = c.laps;
      r.totalRacers = c.racers;
      r.playerStartRank = c.rank;
      // Without Selected the player's slot is drawn at random, so playerStartRank would not decide
      // where the player stands and the slot check at the end of the loop could not hold.
      r._playerSpawnPosition = RaceManager::PlayerSpawnPosition::Selected;
    });
    track.world.Step(0.02f);
    SCOPED_TRACE(testing::Message() << "laps " << c.laps << " racers " << c.racers << " rank " << c.rank);
    EXPECT_EQ(race.totalLaps, c.wantLaps);
    EXPECT_EQ(race.totalRacers, c.wantRacers);
    EXPECT_EQ(race.playerStartRank, c.wantRank);
    EXPECT_EQ(static_cast<int>(track.Racers().size()), c.wantRacers);
    // Stops the test here if no player was spawned, because the next line dereferences the
    // pointer.
    ASSERT_NE(track.Player(), nullptr);
    EXPECT_EQ(track.SlotOf(track.Player()->gameObject()), c.wantRank);
  }
}

// Collects the player's slot on a four-slot grid over 40 seeds. Comparing the whole set checks two
// things at once: slot 4 never comes up, and each of the slots 1, 2 and 3 comes up at least once.
TEST(RaceSpawning, RandomPlayerSlotIsNeverTheLast) {
  std::set<int> slots;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    RaceTrack track(4, seed);
    track.MakeRace();
    track.world.Step(0.02f);
    ASSERT_NE(track.Player(), nullptr);
    slots.insert(track.SlotOf(track.Player()->gameObject()));
  }
  EXPECT_EQ(slots, (std::set<int>{1, 2, 3}));
}

TEST(RaceSpawning, LapKnockoutTakesLapsFromTheRacerCountBeforeTheGridCut) {
  struct Case {
    int racers, spawnPoints, wantLaps, wantRacers;
  };
  // Laps are one fewer than the racers, counted before the grid shortens the field. One racer is
  // raised to two, which gives 2 - 1 = 1 lap. Five racers on four slots still give 5 - 1 = 4 laps,
  // though only four cars start; cutting to the grid first would give 3.
  for (const Case& c : {Case{1, 4, 1, 2}, Case{5, 5, 4, 5}, Case{5, 4, 4, 4}}) {
    RaceTrack track(c.spawnPoints);
    RaceManager& race = track.MakeRace(
        [&](RaceManager& r) {
          r._raceType = RaceManager::RaceType::LapKnockout;
          r.totalRacers = c.racers;
        },
        4);
    track.world.Step(0.02f);
    EXPECT_EQ(race.totalLaps, c.wantLaps) << c.racers << " racers on " << c.spawnPoints;
    EXPECT_EQ(race.totalRacers, c.wantRacers) << c.racers << " racers on " << c.spawnPoints;
  }
}

// Four racers need three opponents, but the list holds only two templates. Using each one once in
// order cannot fill the grid, so spawning has to switch on duplicates and change the spawn type
// itself, overriding the Order that was asked for.
TEST(RaceSpawning, ShortTemplateListForcesRandomDuplicates) {
  RaceTrack track;
  RaceManager& race =
      track.MakeRace([](RaceManager& r) { r._aiSpawnType = RaceManager::AISpawnType::Order; }, 2);
  track.world.Step(0.02f);
  EXPECT_TRUE(race.allowDuplicateRacers);
  EXPECT_EQ(race._aiSpawnType, RaceManager::AISpawnType::Randomized);
  EXPECT_EQ(track.Racers().size(), 4u);
  EXPECT_EQ(race.opponentCars.size(), 2u);  // drawn with replacement
}

TEST(RaceSpawning, OrderedOpponentsUseEachTemplateOnceInListOrder) {
  RaceTrack track;
  RaceManager& race = track.MakeRace([](RaceManager& r) {
    r._aiSpawnType = RaceManager::AISpawnType::Order;
    r._playerSpawnPosition = RaceManager::PlayerSpawnPosition::Selected;
    r.playerStartRank = 1;
  });
  track.world.Step(0.02f);
  // In ordered spawning a template leaves the list once it is used, so three opponents empty it.
  // The random draw with duplicates leaves the list whole.
  EXPECT_TRUE(race.opponentCars.empty());
  // Slots count from 1, so index 0 stays an empty string and four slots need five entries. The
  // player holds slot 1 and the opponents fill 2 to 4 in list order.
  std::vector<std::string> bySlot(5);
  for (auto* racer : track.Racers())
    bySlot[static_cast<std::size_t>(track.SlotOf(racer->gameObject()))] = racer->gameObject().name();
  EXPECT_EQ(bySlot, (std::vector<std::string>{"", "PlayerBus", "Red", "Blue", "Green"}));
}

TEST(RaceSpawning, NamesRacersWithoutCloneSuffixAndUniqueAiNames) {
  RaceTrack track;
  track.MakeRace();
  track.world.Step(0.02f);
  // The names the fixture is expected to supply; an AI racer with a name outside this set fails
  // the last check.
  const std::set<std::string> fileNames{"Ada", "Bruno", "Chiara", "Dmitri", "Esme", "Farid"};
  std::set<std::string> aiNames;
  for (auto* racer : track.Racers()) {
    EXPECT_EQ(racer->gameObject().name().find("(Clone)"), std::string::npos) << racer->gameObject().name();
    if (racer->gameObject().CompareTag("Player"))
      EXPECT_EQ(racer->racerDetails.racerName, "You");
    else
      aiNames.insert(racer->racerDetails.racerName);
  }
  // A set drops repeats, so three entries for three AI racers prove that the names differ.
  EXPECT_EQ(aiNames.size(), 3u) << "no two AI racers share a name";
  for (const auto& name : aiNames) EXPECT_TRUE(fileNames.count(name)) << name;
}

TEST(RaceSpawning, AiRacersAreNamedBySlotWhenNamesRunOutOrAreMissing) {
  // Eight racers, six names in the file: one AI racer is left to be named by its grid slot.
  RaceTrack track(8);
  RaceManager& race = track.MakeRace([](RaceManager& r) {
    r.totalRacers = 8;
    r._playerSpawnPosition = RaceManager::PlayerSpawnPosition::Selected;
    r.playerStartRank = 1;
  });
  track.world.Step(0.02f);
  std::vector<std::string> bySlot(9);
  for (auto* racer : track.Racers())
    bySlot[static_cast<std::size_t>(track.SlotOf(racer->gameObject()))] = racer->racerDetails.racerName;
  // Skips the unused index 0 and the player in slot 1, which leaves the seven AI names of slots 2
  // to 8.
  const std::set<std::string> names(bySlot.begin() + 2, bySlot.end());
  EXPECT_EQ(names.size(), 7u) << "names must stay unique";
  int bySlotName = 0;
  // Compares each name with the number of its own slot, so a fallback name carrying another slot's
  // number is not counted. Which slot goes without a file name is left open: with seven AI racers
  // and six names, exactly one must.
  for (int slot = 2; slot <= 8; ++slot)
    bySlotName += bySlot[static_cast<std::size_t>(slot)] == "Racer " + std::to_string(slot);
  EXPECT_EQ(bySlotName, 1);
  // Names are taken out of the list as they are given, which is what keeps them unique; six names
  // for seven racers leave nothing behind.
  EXPECT_TRUE(race.opponentNamesList.empty());

  RaceTrack missing;
  missing.WithoutNames();
  missing.MakeRace();
  missing.world.Step(0.02f);
  EXPECT_TRUE(missing.log.Contains("Names not found! Please add a .txt file named 'RacerNames'"));
}

TEST(RaceSpawning, GivesDifficultyToAiRacers) {
  RaceTrack track;
  track.MakeRace([](RaceManager& r) { r.aiDifficulty = Kestrel::OpponentControl::AiDifficulty::Hard; });
  track.world.Step(0.02f);
  for (auto* racer : track.Racers()) {
    // Only opponents take the difficulty. Each racer that gets past this line must have an
    // OpponentControl, since the pointer is used without a check.
    if (racer->gameObject().CompareTag("Player")) continue;
    EXPECT_EQ(racer->GetComponent<Kestrel::OpponentControl>()->difficulty,
              Kestrel::OpponentControl::AiDifficulty::Hard);
  }
}

TEST(RaceSpawning, MissingPlayerVehicleOrRouteSpawnsNothing) {
  RaceTrack noCar;
  RaceManager& race = noCar.MakeRace([](RaceManager& r) { r.playerCar = nullptr; });
  // Runs on far beyond the single step other tests take, so that a race which started late without
  // a player would be noticed.
  noCar.Run(8);
  EXPECT_TRUE(noCar.log.Contains("Please add a player vehicle!"));
  EXPECT_TRUE(noCar.Racers().empty());
  EXPECT_FALSE(race.raceStarted);

  RaceTrack noRoute;
  // The route container stays assigned, but with all its nodes switched off it offers no usable
  // route. This is a different case from the null container further down.
  for (const auto& node : noRoute.pathContainer->gameObject().children()) node->SetActive(false);
  RaceManager& stuck = noRoute.MakeRace();
  noRoute.Run(8);
  // Exactly one message is expected although the race keeps updating: the error must not be
  // repeated every frame.
  EXPECT_EQ(noRoute.log.CountContaining("'/Path'"), 1);
  EXPECT_TRUE(noRoute.Racers().empty());
  // A race that cannot spawn stays in its first state and does not move on to the countdown or the
  // start.
  EXPECT_EQ(stuck._raceState, RaceManager::RaceState::StartingGrid);

  // Without a route at all, the error names the field the designer left empty.
  RaceTrack unset;
  unset.MakeRace([](RaceManager& r) { r.pathContainer = nullptr; });
  unset.Run(8);
  EXPECT_EQ(unset.log.CountContaining("\"pathContainer\" names no route"), 1);
  EXPECT_TRUE(unset.Racers().empty());
}

// The grid has 120 slots, so the grid cut alone would allow 120 of the 150 racers. Ending at 100
// shows a separate upper limit, and the single warning shows that the reduction is reported only
// once.
TEST(RaceSpawning, CutsMoreThanAHundredRacersWithAWarning) {
  RaceTrack track(120);
  RaceManager& race = track.MakeRace([](RaceManager& r) { r.totalRacers = 150; });
  track.world.Step(0.02f);
  EXPECT_EQ(race.totalRacers, 100);
  EXPECT_EQ(track.log.Count(engine::LogLevel::Warning), 1);
}

TEST(RaceSpawning, TimeTrialAndDriftPlayersGetTheirComponents) {
  RaceTrack trial;
  auto& start = trial.world.CreateObject("TrialStart");
  // A position away from the grid, so that the z check below can tell the start point from an
  // ordinary slot.
  start.transform().set_position({0, 0, 80});
  RaceManager& race = trial.MakeRace([&](RaceManager& r) {
    r._raceType = RaceManager::RaceType::TimeTrial;
    r.timeTrialStartPoint = &start.transform();
  });
  trial.world.Step(0.02f);
  // The racer count is left at its default, which fills a four-slot grid in other race types; a
  // time trial still spawns the player alone.
  ASSERT_EQ(trial.Racers().size(), 1u);
  engine::SceneObject& player = trial.Player()->gameObject();
  EXPECT_NE(player.GetComponent<Kestrel::TimeTrialConfig>(), nullptr);
  EXPECT_NE(player.GetComponent<Kestrel::GhostVehicle>(), nullptr);
  EXPECT_FLOAT_EQ(player.transform().position().z, 80.0f);
  EXPECT_FALSE(race.enableReplay);

  RaceTrack drift;
  drift.MakeRace([](RaceManager& r) { r._raceType = RaceManager::RaceType::Drift; });
  drift.world.Step(0.02f);
  ASSERT_EQ(drift.Racers().size(), 1u);
  // Counts the components instead of looking for one, so that a controller added twice would fail
  // too.
  EXPECT_EQ(drift.Player()->gameObject().GetComponents<Kestrel::DriftPointController>().size(), 1u);
}

TEST(RaceSpawning, GhostCreatedTwiceLeavesOneGhost) {
  RaceTrack track;
  RaceManager& race = track.MakeRace([](RaceManager& r) { r.totalRacers = 1; });
  track.world.Step(0.02f);
  engine::SceneObject& player = track.Player()->gameObject();
  // A lap of frames to play: an empty recording gives a ghost that removes itself at once.
  player.AddComponent<Kestrel::GhostVehicle>().vehicleState.assign(100, Kestrel::VehicleState{});
  race.CreateGhostVehicle(player);
  // Kept only to compare addresses. It must not be dereferenced after the second call, which
  // replaces the ghost.
  engine::SceneObject* first = race.activeGhostCar.get();
  race.CreateGhostVehicle(player);
  engine::SceneObject& ghost = *race.activeGhostCar;
  // Frozen before it is handed to the ghost player.
  EXPECT_TRUE(ghost.GetComponent<Kestrel::Statistics>()->finishedRace);
  EXPECT_FALSE(ghost.GetComponent<Kestrel::PlayerControl>()->enabled());
  EXPECT_FALSE(ghost.GetComponent<engine::CarController>()->canControl);
  track.world.Step(0.02f);

  EXPECT_EQ(race.activeGhostCar.get(), &ghost);
  EXPECT_NE(first, &ghost);
  int ghosts = 0;
  // Adds one for each root object named Ghost. Checking activeGhostCar alone would not reveal a
  // first ghost still left in the scene.
  for (const auto& root : track.world.activeScene().roots()) ghosts += root->name() == "Ghost";
  EXPECT_EQ(ghosts, 1);
  EXPECT_EQ(ghost.tag(), "Untagged");
  EXPECT_EQ(ghost.layer(), racetest::kIgnoreCollisionLayer) << "a body collides by its root's layer";
  EXPECT_EQ(ghost.child(0).layer(), racetest::kIgnoreCollisionLayer);
  EXPECT_TRUE(ghost.GetComponent<Kestrel::GhostVehicle>()->play);
  EXPECT_EQ(ghost.GetComponent<Kestrel::Statistics>(), nullptr) << "a ghost is no racer";
  EXPECT_EQ(track.Racers().size(), 1u);
  // The ghost is copied from the player, so it has to lose the Player tag or a search by tag could
  // find the copy.
  EXPECT_EQ(track.world.FindWithTag("Player"), &player);
}

TEST(RaceSpawning, GhostMaterialsAreSeeThroughCopies) {
  RaceTrack track;
  RaceManager& race = track.MakeRace([](RaceManager& r) {
    r.totalRacers = 1;
    r.ghostAlpha = 0.25f;
  });
  track.world.Step(0.02f);
  engine::SceneObject& player = track.Player()->gameObject();
  // The recording stays empty here. That does no harm, because the ghost is examined before
  // another frame runs.
  player.AddComponent<Kestrel::GhostVehicle>();
  auto paint = std::make_shared<engine::Material>("Standard", engine::Color(1, 0, 0, 1));
  auto& body = player.child(0).AddComponent<engine::MeshRenderer>();
  // Both material slots share one object, so the loop below covers a renderer with several slots
  // and a repeated material.
  body.materials = {paint, paint};
  race.CreateGhostVehicle(player);

  auto* renderer = race.activeGhostCar->child(0).GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_EQ(renderer->materials.size(), 2u);
  for (const auto& material : renderer->materials) {
    EXPECT_NE(material, paint) << "the racer keeps its own material";
    EXPECT_EQ(material->shader, "Transparent/Diffuse");
    EXPECT_FLOAT_EQ(material->color.a, 0.25f);
    EXPECT_FLOAT_EQ(material->color.r, 1.0f);
  }
  // Changing the alpha on the shared material would have made the real car transparent as well.
  EXPECT_FLOAT_EQ(paint->color.a, 1.0f);

  auto glass = std::make_shared<engine::Material>("Unlit");
  // With a dedicated ghost material the slots hold that very object, neither copied nor given the
  // ghost alpha.
  race.useGhostMaterial = true;
  race.ghostMaterial = glass;
  race.CreateGhostVehicle(player);
  for (const auto& material : race.activeGhostCar->child(0).GetComponent<engine::MeshRenderer>()->materials)
    EXPECT_EQ(material, glass);
}

TEST(RaceClock, FormatsMinutesSecondsAndHundredths) {
  // Fractions are cut off, not rounded: 75.456 s is 1 minute, 15 seconds and 45 hundredths, and
  // 59.999 s stays at 99 hundredths. Minutes may grow past two digits, so 6000 s reads 100
  // minutes. A negative time is formatted by its size with the sign in front.
  const std::pair<float, const char*> cases[] = {{0.0f, "00:00:00"},
                                                 {59.999f, "00:59:99"},
                                                 {75.456f, "01:15:45"},
                                                 {6000.0f, "100:00:00"},
                                                 {-1.5f, "-00:01:50"},
                                                 // no clock shows these (the conversions overflowed)
                                                 {std::nanf(""), "--:--:--"},
                                                 {INFINITY, "--:--:--"},
                                                 {-INFINITY, "--:--:--"},
                                                 {1e30f, "--:--:--"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(RaceManager::FormatTime(seconds), text) << seconds;
}

TEST(RaceClock, SetValueAndReplaceString) {
  EXPECT_EQ(RaceManager::SetValue(7, 5), 5);
  // The second argument is the upper limit and 1 is the lower one, so 7 becomes 5 and -3 becomes
  // 1.
  EXPECT_EQ(RaceManager::SetValue(-3, 5), 1);
  // Every occurrence is removed, which matters for a copy of a copy that carries the suffix twice.
  EXPECT_EQ(RaceManager::ReplaceString("Bus(Clone)(Clone)", "(Clone)"), "Bus");
}

}  // namespace
