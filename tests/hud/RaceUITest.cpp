/*
 * Steps a world frame by frame with a race HUD in it and checks what its texts, panels, needle and
 * overlay hold afterwards. The message, start fade and reward tests need no more than a bare World
 * and a RaceUI, while the others take a RaceTrack, which supplies the HUD, the racers and the
 * race. Elements are assigned to the HUD's public fields first, then the race or the vehicle is
 * changed, and the same objects are read back through the pointers the test kept. The behaviours
 * at the top take the game's part: they count the HUD's calls or hand it values set by the test.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "hud/RewardedVideoOffer.h"
#include "race/RaceOutcome.h"
#include "race/RacerScore.h"
#include "tests/hud/HudFixture.h"

// The game's side of the HUD's seams, as the bus game plays it (the kit's tests link no game):
// its ad manager, its level controller and its passenger counter.
class AdManager : public engine::Behaviour, public Kestrel::RewardedVideoOffer {
 public:
  // Counts calls and plays nothing, so a HUD that asked again on a later frame would push the
  // count past one.
  void ShowRewardedVideo() override { ++requests; }
  int requests = 0;
};

class LevelOutcome : public engine::Behaviour, public Kestrel::RaceOutcome {
 public:
  bool PlayerRaceFailed() const override { return failed; }
  // Returns the scene to go to and counts the question. An empty name means that no scene is to be
  // loaded.
  std::string NextRace() override {
    ++nextRaces;
    return nextScene;
  }
  bool failed = false;
  int nextRaces = 0;
  std::string nextScene = "LevelSelection";
};

class PickPassengers : public engine::Behaviour, public Kestrel::RacerScore {
 public:
  // The HUD reads the count through RacerScore, so a racer without this component has no score at
  // all, which is not the same as a score of zero.
  int Score() const override { return numberOfPassengersPicked; }
  int numberOfPassengersPicked = 0;
};

namespace {

using hudtest::MakeText;
using Kestrel::RaceManager;
using Kestrel::RaceUI;
using racetest::RaceTrack;
using State = RaceManager::RaceState;

// ---- race messages

struct Shown {
  // World time just after the step that brought the text up, so it can be late by up to one 0.01 s
  // frame.
  float at;
  std::string text;
  engine::Color color;
};

// Steps the world in 0.01 s frames and records the line whenever its text changes to something not
// empty. The text it holds at the call is not recorded. Blanks are remembered but not listed, so a
// message that returns after a blank counts again, while two equal messages with no blank between
// them count as one.
std::vector<Shown> WatchLine(engine::World& world, const engine::Text& line, float seconds) {
  std::vector<Shown> shown;
  std::string last = line.text;
  for (float t = 0; t < seconds; t += 0.01f) {
    world.Step(0.01f);
    if (line.text != last) {
      last = line.text;
      if (!last.empty()) shown.push_back({world.time().time(), last, line.color});
    }
  }
  return shown;
}

// The waiting messages are sent with lengths 5, 1 and 1 and in green or blue, yet they must show
// for the same two seconds and in white: length and colour count just for a message that finds the
// line free.
TEST(RaceMessages, WaitingMessagesFollowNewestFirstForTwoSecondsInWhite) {
  engine::World world;
  RaceUI& ui = world.CreateObject("HUD").AddComponent<RaceUI>();
  engine::Text* line = MakeText(world, "RaceInfo");
  ui.racingUI.raceInfo = line;
  world.Step(0.01f);

  ui.ShowRaceInfo("Final Lap!", 3, {1, 0, 0, 0.3f});
  EXPECT_EQ(line->text, "Final Lap!");
  EXPECT_FLOAT_EQ(line->color.a, 1) << "the sender's alpha is ignored";
  EXPECT_FLOAT_EQ(line->color.r, 1);
  EXPECT_FLOAT_EQ(line->color.g, 0);
  ui.ShowRaceInfo("first", 5, {0, 1, 0, 1});
  ui.ShowRaceInfo("second", 1, {0, 0, 1, 1});
  ui.ShowRaceInfo("third", 1, {0, 0, 1, 1});
  // Sending while the line is taken must not replace what it shows.
  EXPECT_EQ(line->text, "Final Lap!");

  const float start = world.time().time();
  // The messages are due at 3.5, 6 and 8.5 s and the last is gone at 11 s, so 12 s also covers the
  // line being cleared.
  std::vector<Shown> shown = WatchLine(world, *line, 12);
  ASSERT_EQ(shown.size(), 3u);
  const char* order[] = {"third", "second", "first"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(shown[i].text, order[i]);
    // 3 s plus half a second of fade for the first, then 2.5 s for each waiting one.
    EXPECT_NEAR(shown[i].at - start, 3.5f + 2.5f * static_cast<float>(i), 0.05f) << order[i];
    EXPECT_EQ(shown[i].color, engine::Color::white()) << order[i];
  }
  EXPECT_TRUE(ui.raceInfos.empty());
  EXPECT_EQ(line->text, "");
}

// A fading line still counts as taken. The message holds for 1 s and fades for 0.5 s, so 1.2 s
// lands inside the fade and 0.4 s more, 1.6 s in all, lands past its end.
TEST(RaceMessages, AMessageSentWhileTheLineFadesWaits) {
  engine::World world;
  RaceUI& ui = world.CreateObject("HUD").AddComponent<RaceUI>();
  engine::Text* line = MakeText(world, "RaceInfo");
  ui.racingUI.raceInfo = line;
  world.Step(0.01f);
  ui.ShowRaceInfo("one", 1, engine::Color::white());
  hudtest::Run(world, 1.2f);
  // These two asserts prove that the moment is right: the text is still there but its alpha has
  // begun to drop. Without them the test could pass outside the fade.
  ASSERT_EQ(line->text, "one");
  ASSERT_LT(line->color.a, 1);
  ui.ShowRaceInfo("two", 1, engine::Color::white());
  EXPECT_EQ(line->text, "one");
  ASSERT_EQ(ui.raceInfos.size(), 1u);
  hudtest::Run(world, 0.4f);
  EXPECT_EQ(line->text, "two");
}

TEST(RaceMessages, PausedGameHoldsTheMessage) {
  engine::World world;
  RaceUI& ui = world.CreateObject("HUD").AddComponent<RaceUI>();
  engine::Text* line = MakeText(world, "RaceInfo");
  ui.racingUI.raceInfo = line;
  world.Step(0.01f);
  ui.ShowRaceInfo("held", 1, engine::Color::white());
  world.time().set_timeScale(0);
  // Five unscaled seconds are well past the 1.5 s the message would last, so a timer on unscaled
  // time would have cleared it.
  hudtest::Run(world, 5);
  EXPECT_EQ(line->text, "held");
  EXPECT_FLOAT_EQ(line->color.a, 1);
}

// ---- panels per state

class HudPanels : public testing::Test {
 protected:
  // The panels are wired before the race is made and the first frame runs, and each test then
  // starts from a race that has been stepped once.
  void SetUp() override {
    engine::World& w = track.world;
    RaceUI& ui = *track.ui;
    ui.startingGridPanel = hudtest::MakePanel(w, "Grid");
    ui.racePanel = hudtest::MakePanel(w, "Race");
    ui.pausePanel = hudtest::MakePanel(w, "Pause");
    ui.failRacePanel = hudtest::MakePanel(w, "Fail");
    ui.raceCompletePanel = hudtest::MakePanel(w, "Complete");
    ui.replayPanel = hudtest::MakePanel(w, "Replay");
    ui.raceResultsPanel = hudtest::MakePanel(w, "Results");
    ui.failedPanel = hudtest::MakePanel(w, "Failed");
    race = &track.MakeRace();
    track.world.Step(0.02f);
  }
  // The names of the state panels that show.
  std::vector<std::string> Shown() {
    std::vector<std::string> names;
    RaceUI& ui = *track.ui;
    // Holds the addresses of the HUD's fields, and their order is the order of the names returned.
    // The results and failed panels are left out because they depend on the outcome within the
    // Complete state; listed here, they would add a second name to that case.
    for (auto* p : {&ui.startingGridPanel, &ui.racePanel, &ui.pausePanel, &ui.failRacePanel,
                    &ui.raceCompletePanel, &ui.replayPanel})
      if ((*p)->activeSelf()) names.push_back((*p)->name());
    return names;
  }
  RaceTrack track;
  RaceManager* race = nullptr;
};

using Names = std::vector<std::string>;

// PauseRace is a toggle: the first call pauses and the second resumes.
TEST_F(HudPanels, PausingShowsOnlyThePausePanelAndResumingOnlyTheRacePanel) {
  ASSERT_EQ(race->_raceState, State::Racing);
  EXPECT_EQ(Shown(), Names{"Race"});
  race->PauseRace();
  EXPECT_EQ(Shown(), Names{"Pause"});
  race->PauseRace();
  EXPECT_EQ(Shown(), Names{"Race"});
}

// No frame is stepped between the switch and the check, so the panels must change inside
// SwitchRaceState. Every case starts from the one before it, which also checks that the earlier
// panel is hidden again.
TEST_F(HudPanels, EachStateShowsItsPanel) {
  const std::pair<State, const char*> cases[] = {{State::StartingGrid, "Grid"},
                                                 {State::KnockedOut, "Fail"},
                                                 {State::Complete, "Complete"},
                                                 {State::Replay, "Replay"}};
  for (const auto& [state, panel] : cases) {
    race->SwitchRaceState(state);
    EXPECT_EQ(Shown(), Names{panel}) << panel;
  }
}

TEST_F(HudPanels, AFailedBusLevelShowsTheFailedPanelInPlaceOfTheResults) {
  // Added after the HUD's first frame, so the HUD has to find the outcome later than its own
  // start.
  auto& level = track.world.CreateObject("GameManager").AddComponent<LevelOutcome>();
  for (bool failed : {false, true}) {
    level.failed = failed;
    // The second pass switches from Complete to Complete, so the outcome must be read again at the
    // switch even though the state stays the same.
    race->SwitchRaceState(State::Complete);
    EXPECT_EQ(track.ui->raceResultsPanel->activeSelf(), !failed);
    EXPECT_EQ(track.ui->failedPanel->activeSelf(), failed);
  }
}

TEST_F(HudPanels, TheNextButtonLeavesTheNextRaceToTheGame) {
  track.ui->Next();  // a race without a game has no next race: nothing happens
  auto& level = track.world.CreateObject("GameManager").AddComponent<LevelOutcome>();
  level.nextScene.clear();  // the game keeps the player where they are
  track.ui->Next();
  // Gives a wrongly started scene change some frames to happen in. The count of one shows that the
  // earlier call, made before the level existed, was not kept for later.
  track.Run(0.1f);
  EXPECT_EQ(level.nextRaces, 1);
}

TEST_F(HudPanels, TheFinishedWordStaysAloneOnTheRacePanel) {
  engine::World& w = track.world;
  engine::Transform* panel = &track.ui->racePanel->transform();
  engine::SceneObject& timers = w.CreateObject("Timers", panel);
  // A child of the hidden group, which goes away with it: only direct children of the panel need
  // to be switched off.
  w.CreateObject("Lap", &timers.transform());
  engine::Text* word = MakeText(w, "Finished", panel);
  track.ui->racingUI.finishedText = word;
  // The race panel is still up right after EndRace, as the Complete state follows later. The word
  // must therefore be visible in the hierarchy, not just active itself.
  race->EndRace(1);
  EXPECT_FALSE(timers.activeSelf());
  EXPECT_TRUE(word->gameObject().activeInHierarchy());
  EXPECT_EQ(word->text, "RACE COMPLETED");
  EXPECT_TRUE(track.ui->racePanel->activeSelf());
}

TEST_F(HudPanels, TheRewardedVideoIsAskedOnceWhenTheRaceCompletes) {
  auto& ads = track.world.CreateObject("AdManager").AddComponent<AdManager>();
  race->EndRace(1);
  // The switch to Complete comes some time after EndRace, within these 3.1 s.
  track.Run(3.1f);
  ASSERT_EQ(race->_raceState, State::Complete);
  // Five more seconds in the same state would expose a request repeated on every frame.
  track.Run(5);
  EXPECT_EQ(ads.requests, 1);
  EXPECT_EQ(track.ui->rewardedVideoRequests, 1);
}

// ---- results table

TEST(HudResults, RowsReadTheRacersStateAndTheBusesPassengers) {
  RaceTrack track;
  std::vector<Kestrel::RacerInfoUI> rows;
  for (int i = 0; i < 4; ++i) rows.push_back(hudtest::MakeRow(track.world, "Row" + std::to_string(i)));
  // The rows are copied but hold pointers, so the HUD's copy and the local one share the same
  // texts and the test can read the results through its own.
  track.ui->raceResults = rows;
  track.ui->raceResultsPanel = hudtest::MakePanel(track.world, "Results");
  track.ui->failedPanel = hudtest::MakePanel(track.world, "Failed");
  RaceManager& race = track.MakeRace();
  track.Run(0.7f);

  std::vector<Kestrel::Statistics*> racers = track.Racers();
  ASSERT_EQ(racers.size(), 4u);
  Kestrel::Statistics* player = track.Player();
  player->gameObject().AddComponent<PickPassengers>();
  track.world.Step(0.02f);
  player->GetComponent<PickPassengers>()->numberOfPassengersPicked = 12;
  player->finishedRace = true;
  player->totalRaceTime = "01:02:03";
  player->bestLapTime = "00:31:00";
  std::vector<Kestrel::Statistics*> others;
  for (auto* r : racers)
    if (r != player) others.push_back(r);
  others[0]->knockedOut = true;
  others[0]->finishedRace = true;  // knocked out wins over finished
  // An empty best lap must come out as dashes, not as an empty cell.
  others[1]->bestLapTime.clear();

  // A racer that carries a score makes the race a scored one: the column shows scores.
  race.SwitchRaceState(State::Complete);
  track.world.Step(0.02f);

  // Finds a row by the racer's name, because the ranks, and so the rows, are not fixed by the
  // test. Returns null when no row has the name, hence the asserts before each use.
  auto rowOf = [&](const Kestrel::Statistics* s) -> const Kestrel::RacerInfoUI* {
    for (const auto& row : rows)
      if (row.name->text == s->racerDetails.racerName) return &row;
    return nullptr;
  };
  const auto* p = rowOf(player);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->totalTime->text, "01:02:03");
  EXPECT_EQ(p->bestLapTime->text, "00:31:00");
  EXPECT_EQ(p->vehicleName->text, "12");
  EXPECT_EQ(p->position->text, std::to_string(player->rank));
  const auto* out = rowOf(others[0]);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->totalTime->text, "Knocked Out");
  EXPECT_EQ(out->vehicleName->text, "-") << "a racer without passengers never shows another bus's count";
  const auto* running = rowOf(others[1]);
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->totalTime->text, "Running...");
  EXPECT_EQ(running->bestLapTime->text, "--:--:--");
}

// ---- per race type texts

struct TypeCase {
  RaceManager::RaceType type;
  int laps;
  // Racers besides the player: three of them give the "/4" in the rank text.
  int opponents;
  // A format string whose {} takes the player's actual rank, or empty where the race type shows no
  // rank.
  const char* rank;
  const char* lap;
  const char* current;  // prefix
};

// Each case builds its own track, so no text or race type carries over to the next.
TEST(HudRaceTexts, LinesFollowTheRaceType) {
  const TypeCase cases[] = {
      {RaceManager::RaceType::Circuit, 3, 3, "Pos {}/4", "Lap 1/3", "Current "},
      {RaceManager::RaceType::Circuit, 2, 0, "Pos {}/1", "Lap 1/2", "Current "},
      {RaceManager::RaceType::Checkpoints, 3, 3, "Pos {}/4", "CP 0/12", "Time : "},
      {RaceManager::RaceType::Drift, 2, 0, "", "Lap 1/2", "Time "},
  };
  for (const TypeCase& c : cases) {
    RaceTrack track;
    RaceUI& ui = *track.ui;
    engine::World& w = track.world;
    // Goes through the addresses of the HUD's fields, so that the assignment sets the fields
    // themselves and not copies of them.
    for (auto* t : {&ui.racingUI.rank, &ui.racingUI.lap, &ui.racingUI.currentLapTime,
                    &ui.racingUI.previousLapTime, &ui.racingUI.bestLapTime, &ui.racingUI.totalTime})
      *t = MakeText(w, "Line");
    ui.driftUI.driftMultiplier = MakeText(w, "Multiplier");
    Kestrel::RacerInfoUI row = hudtest::MakeRow(w, "Standing");
    // A marker: it survives only if the HUD never writes the row.
    row.name->text = "untouched";
    ui.racingUI.inRaceStandings = {row};
    track.MakeRace(
        [&](RaceManager& r) {
          r._raceType = c.type;
          r.totalLaps = c.laps;
        },
        c.opponents);
    track.world.Step(0.02f);
    // Only the number of checkpoints matters here: 4 on the track times 3 laps gives the 12 in "CP
    // 0/12".
    track.Player()->checkpoints.resize(4);
    track.Player()->lap = 1;
    track.Run(0.7f);
    const std::string label = ::testing::PrintToString(static_cast<int>(c.type)) + "/" + c.rank;
    if (c.type != RaceManager::RaceType::Drift) {
      // The format comes from the table at run time, so fmt::runtime is needed to pass it where
      // fmt expects a constant string.
      EXPECT_EQ(ui.racingUI.rank->text, fmt::format(fmt::runtime(c.rank), track.Player()->rank)) << label;
    }
    if (c.type == RaceManager::RaceType::Drift) {
      EXPECT_EQ(ui.racingUI.rank->text, "") << label;
      EXPECT_EQ(ui.driftUI.driftMultiplier->text, "") << label;
    }
    EXPECT_EQ(ui.racingUI.lap->text, c.lap) << label;
    // rfind with position 0 matches at the start alone, so this checks the prefix and leaves out
    // the running time after it.
    EXPECT_EQ(ui.racingUI.currentLapTime->text.rfind(c.current, 0), 0u) << ui.racingUI.currentLapTime->text;
    if (c.type != RaceManager::RaceType::Checkpoints) {
      EXPECT_EQ(ui.racingUI.previousLapTime->text, "Last --:--:--") << label;
    }
    EXPECT_EQ(ui.racingUI.bestLapTime->text, "Best --:--:--") << label;
    if (c.opponents == 0) {
      EXPECT_EQ(row.name->text, "untouched") << "a race against nobody lists nobody";
    }
  }
}

TEST(HudRaceTexts, BestLineReadsTheStoredBestOfThisScene) {
  RaceTrack track;
  track.ui->racingUI.bestLapTime = MakeText(track.world, "Best");
  track.MakeRace();
  // The key is "BestTime" followed by the scene's name, so every scene keeps its own best.
  track.prefs().SetString("BestTime" + track.world.activeScene().name(), "00:42:10");
  track.Run(0.1f);
  EXPECT_EQ(track.ui->racingUI.bestLapTime->text, "Best 00:42:10");
}

TEST(HudRaceTexts, StandingsNameThePlayerInItsColourWithPassengers) {
  RaceTrack track;
  std::vector<Kestrel::RacerInfoUI> rows;
  for (int i = 0; i < 5; ++i) rows.push_back(hudtest::MakeRow(track.world, "Standing"));
  track.ui->racingUI.inRaceStandings = rows;
  track.MakeRace();
  track.world.Step(0.02f);
  // One row per racer: the fifth has nobody and hides.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rows[static_cast<std::size_t>(i)].parent->activeSelf(), i < 4) << i;
  EXPECT_EQ(rows[0].position->text, "1");
  EXPECT_EQ(rows[3].position->text, "4");
  track.Player()->gameObject().AddComponent<PickPassengers>();
  track.Run(0.1f);
  track.Player()->GetComponent<PickPassengers>()->numberOfPassengersPicked = 7;
  track.Run(0.2f);
  int players = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& row = rows[i];
    const bool isPlayer = row.name->text == "You 7";
    // Adds one for a true flag. The total must be exactly one, or the colour checks could pass
    // with no player's row at all.
    players += isPlayer;
    const engine::Color want = isPlayer ? track.ui->racingUI.playerColor : track.ui->racingUI.normalColor;
    EXPECT_EQ(row.name->color, want) << row.name->text;
    EXPECT_EQ(row.position->color, want) << row.name->text;
    EXPECT_NE(row.name->text, "") << i;
  }
  EXPECT_EQ(players, 1);
}

// ---- gauges

TEST(HudGauges, TheBusShowsAWholeSpeedIn2DAndTheRawSpeedIn3D) {
  RaceTrack track;
  RaceUI& ui = *track.ui;
  ui.vehicleUI.currentSpeed = MakeText(track.world, "Speed");
  ui.vehicleUI.currentGear = MakeText(track.world, "Gear");
  auto& needle = track.world.CreateObject("Needle").AddComponent<engine::RectTransform>();
  ui.vehicleUI.needle = &needle;
  // Never assigned to the HUD, which must find this text in the world by itself.
  auto& speed3D = track.world.CreateObject("3DSpeedText").AddComponent<engine::TextMesh>();
  track.MakeRace();
  track.Run(0.1f);
  auto* bus = track.Player()->GetComponent<engine::CarController>();
  ASSERT_NE(bus, nullptr);
  bus->speed = 87.4f;
  bus->gear = 3;
  // Called directly, with no frame stepped after the speed and gear are set, so it reads exactly
  // these values.
  ui.VehicleGUI();
  EXPECT_EQ(ui.vehicleUI.currentSpeed->text, "87KMH");
  EXPECT_EQ(speed3D.text, "87.4KMH");
  EXPECT_EQ(ui.vehicleUI.currentGear->text, "3");
  // The needle starts at -20 degrees and sweeps 240: 87.4 / 220 * 0.85 is about 0.338, which puts
  // it near 61 degrees.
  EXPECT_NEAR(ui.vehicleUI.needleRotation, -20 + 240 * (87.4f / 220 * 0.85f), 1e-3);
  // The ends of the dial. 300 would give a share of about 1.16 and an angle of 258, so the share
  // must be held at 1, which gives 220.
  for (auto [speed, angle] : {std::pair{0.0f, -20.0f}, std::pair{300.0f, 220.0f}}) {
    bus->speed = speed;
    ui.VehicleGUI();
    EXPECT_FLOAT_EQ(ui.vehicleUI.needleRotation, angle);
  }
}

// ---- fades and rewards

TEST(HudFades, TheStartFadeTakesTwoSecondsAndAPartlyShownOverlayIsLeftAlone) {
  for (float startAlpha : {0.0f, 0.4f}) {
    engine::World world;
    RaceUI& ui = world.CreateObject("HUD").AddComponent<RaceUI>();
    auto& overlay = world.CreateObject("Fade").AddComponent<engine::Image>();
    overlay.color = {0, 0, 0, startAlpha};
    ui.screenFade = &overlay;
    world.Step(0.01f);
    // An overlay that already shows in part belongs to another fade, so the start fade must not
    // touch it.
    if (startAlpha > 0) {
      hudtest::Run(world, 1);
      EXPECT_FLOAT_EQ(overlay.color.a, startAlpha);
      continue;
    }
    EXPECT_NEAR(overlay.color.a, 1, 0.01f);
    hudtest::Run(world, 1);
    EXPECT_NEAR(overlay.color.a, 0.5f, 0.02f);
    hudtest::Run(world, 1.02f);
    // The steps add up to 2.03 s, just past the end. The last one may take alpha slightly below
    // zero, so the check is not for equality.
    EXPECT_LE(overlay.color.a, 0);
  }
}

TEST(HudRewards, EachRewardFillsItsOwnLine) {
  engine::World world;
  RaceUI& ui = world.CreateObject("HUD").AddComponent<RaceUI>();
  ui.rewardTexts = {MakeText(world, "Cash"), MakeText(world, "Vehicle"), MakeText(world, "Track")};
  world.Step(0.01f);
  ui.SetRewardText("1,500", "", "");
  // The empty cash argument must leave the line from the first call as it is, not clear it.
  ui.SetRewardText("", "Coach", "");
  EXPECT_EQ(ui.rewardTexts.rewardCurrency->text, "You won : 1,500 Cr");
  EXPECT_EQ(ui.rewardTexts.rewardVehicle->text, "You Unlocked : Coach");
  EXPECT_EQ(ui.rewardTexts.rewardTrack->text, "");
}

}  // namespace
