/*
 * Checks the HUD parts that follow something in the world: name labels, the pointer, the minimap,
 * a blinking text, the fade under the HUD and the waypoint arrow. LabelTest places a player and
 * one racer by hand and reads the result after a frame or two, with no real race running. The
 * occlusion test builds its own cameras and canvas, and the arrow test runs a whole race on a
 * RaceTrack. RaceManager::instance and RaceUI::instance are shared by the whole process, so a test
 * that sets one by hand must clear it before its world goes.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "hud/HudOcclusionFade.h"
#include "hud/MinimapFollowTarget.h"
#include "hud/RacerName.h"
#include "hud/RacerPointer.h"
#include "hud/TextAlpha.h"
#include "hud/WaypointArrow.h"
#include "tests/hud/HudFixture.h"

namespace {

using Kestrel::RaceManager;
using Kestrel::RacerName;
using Kestrel::Statistics;

// A player at the origin facing +z and one racer, with ranks set by hand; the race controller
// sits on an inactive object so that only its state is read.
class LabelTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::SceneObject& holder = world.CreateObject("Race");
    holder.SetActive(false);
    race = &holder.AddComponent<RaceManager>();
    // Set by hand, as the manager sits on an inactive object. The code under test finds the race
    // state through this pointer.
    RaceManager::instance = race;
    race->_raceState = RaceManager::RaceState::Racing;
    player = &world.CreateObject("Player");
    player->set_tag("Player");
    playerStats = Idle(player->AddComponent<Statistics>());
    racer = &world.CreateObject("Racer");
    racerStats = Idle(racer->AddComponent<Statistics>());
    racerStats->racerDetails.racerName = "Maya";
  }
  // The world and its manager are destroyed after this, and a pointer left behind would dangle
  // into the next test.
  void TearDown() override { RaceManager::instance = nullptr; }
  // The statistics only carry ranks here: their own hooks stay off.
  static Statistics* Idle(Statistics& stats) {
    stats.set_enabled(false);
    return &stats;
  }
  // Builds a label with its two texts as children and the racer as its target. The fields are
  // filled in before Initialize is called.
  RacerName& MakeLabel(RacerName::DisplayMode mode) {
    engine::SceneObject& label = world.CreateObject("Label");
    auto& name = label.AddComponent<RacerName>();
    name.displayMode = mode;
    name.positionOffset = engine::Vector3::zero();
    name.racerDistance = &world.CreateObject("Distance", &label.transform()).AddComponent<engine::TextMesh>();
    name.racerName = &world.CreateObject("Name", &label.transform()).AddComponent<engine::TextMesh>();
    name.target = &racer->transform();
    name.Initialize();
    return name;
  }
  // Owns the objects that the raw pointers below refer to. Each test gets a new fixture, and so a
  // new world.
  engine::World world;
  RaceManager* race = nullptr;
  engine::SceneObject* player = nullptr;
  engine::SceneObject* racer = nullptr;
  Statistics* playerStats = nullptr;
  Statistics* racerStats = nullptr;
};

// OnlyRankAhead wants the racer exactly one rank ahead of the player: with the player third,
// second is labelled and first is not. AlwaysDisplay drops the rank rule, but a racer behind the
// player still gets no label. The case at 31 m is out of range, while the next test shows a label
// at 29.6 m.
TEST_F(LabelTest, OnlyTheRacerJustAheadAndNearGetsALabel) {
  struct Case {
    RacerName::DisplayMode mode;
    int playerRank, racerRank;
    float racerZ;
    bool shown;
  };
  using M = RacerName::DisplayMode;
  const Case cases[] = {
      {M::OnlyRankAhead, 3, 2, 10, true},  {M::OnlyRankAhead, 3, 1, 10, false},
      {M::OnlyRankAhead, 3, 2, 31, false}, {M::OnlyRankAhead, 2, 3, -10, false},
      {M::AlwaysDisplay, 3, 1, 10, true},  {M::AlwaysDisplay, 3, 4, -10, false},
  };
  for (const Case& c : cases) {
    racer->transform().set_position({0, 0, c.racerZ});
    playerStats->rank = c.playerRank;
    racerStats->rank = c.racerRank;
    RacerName& label = MakeLabel(c.mode);
    world.Step(0.02f);
    const std::string what = "ranks " + std::to_string(c.playerRank) + "/" + std::to_string(c.racerRank) +
                             " at z " + std::to_string(c.racerZ);
    EXPECT_EQ(label.visible(), c.shown) << what;
    EXPECT_EQ(label.racerName->gameObject().activeSelf(), c.shown) << what;
    // Removes the label at once, so that the next case does not run with two labels on the same
    // racer.
    world.DestroyImmediate(label.gameObject());
  }
}

TEST_F(LabelTest, DistanceDropsTheFractionAndLabelsHideOutsideARace) {
  racer->transform().set_position({0, 0, 29.6f});
  playerStats->rank = 2;
  racerStats->rank = 1;
  RacerName& label = MakeLabel(RacerName::DisplayMode::OnlyRankAhead);
  world.Step(0.02f);
  // 29.6 would round to 30, so this tells truncating from rounding.
  EXPECT_EQ(label.racerDistance->text, "29M");
  EXPECT_EQ(label.racerName->text, "Maya");
  // The label has moved under the racer and travels with it from now on.
  EXPECT_EQ(label.transform().parent(), &racer->transform());
  race->_raceState = RaceManager::RaceState::Paused;
  world.Step(0.02f);
  // The two answers differ on purpose: visible() keeps the verdict on rank and distance, while the
  // text objects also need a running race.
  EXPECT_TRUE(label.visible());
  EXPECT_FALSE(label.racerName->gameObject().activeSelf());
}

TEST_F(LabelTest, PointerKeepsItsFirstHeightAndOnlyTheHeading) {
  racer->transform().SetPositionAndRotation({5, 2, 7}, engine::Quaternion::Euler(20, 90, 10));
  auto& pointer = world.CreateObject("Pointer").AddComponent<Kestrel::RacerPointer>();
  pointer.target = &racer->transform();
  world.Step(0.02f);
  // The height is the racer's 2 m plus 25. It is taken once: following the racer up to 10 m would
  // give 35.
  EXPECT_NEAR(pointer.transform().position().y, 27, 1e-4);
  racer->transform().set_position({-3, 10, 1});
  world.Step(0.02f);
  const engine::Vector3 at = pointer.transform().position();
  EXPECT_NEAR(at.x, -3, 1e-4);
  EXPECT_NEAR(at.y, 27, 1e-4) << "the height does not follow the racer";
  EXPECT_NEAR(at.z, 1, 1e-4);
  const engine::Vector3 up = pointer.transform().up();
  EXPECT_NEAR(up.y, 1, 1e-4) << "no pitch or roll";
  // The racer is gone from here on, so neither racer nor racerStats may be used in the rest of the
  // test.
  world.DestroyImmediate(*racer);
  world.Step(0.02f);
  EXPECT_NEAR(pointer.transform().position().x, -3, 1e-4) << "a pointer whose racer is gone stays";
}

TEST_F(LabelTest, MinimapFollowsThePlayerAtItsHeight) {
  auto& map = world.CreateObject("Minimap").AddComponent<Kestrel::MinimapFollowTarget>();
  // With rotation followed, the heading comes from the player's 45 degrees, while the map keeps
  // its own tilt of 90, looking straight down.
  map.followRotation = true;
  map.transform().set_eulerAngles({90, 0, 0});
  player->transform().SetPositionAndRotation({12, 3, -4}, engine::Quaternion::Euler(0, 45, 0));
  world.Step(0.02f);
  world.Step(0.02f);
  EXPECT_NEAR(map.transform().position().x, 12, 1e-4);
  // A fixed height of 100, whatever the player's own height of 3.
  EXPECT_NEAR(map.transform().position().y, 100, 1e-4);
  EXPECT_NEAR(map.transform().eulerAngles().y, 45, 1e-3);
  EXPECT_NEAR(map.transform().eulerAngles().x, 90, 1e-3);
}

TEST_F(LabelTest, ABlinkingTextBlinksInUnscaledTimeAndAnEmptyOneIsLeftAlone) {
  auto& text = world.CreateObject("Paused").AddComponent<engine::Text>();
  text.gameObject().AddComponent<Kestrel::TextAlpha>();
  text.color.a = 0.8f;
  world.time().set_timeScale(0);
  hudtest::Run(world, 0.3f);
  // With no text to show, the component must not write the alpha, so the value set above stays
  // exact.
  EXPECT_FLOAT_EQ(text.color.a, 0.8f);
  text.text = "PAUSED";
  hudtest::Run(world, 0.2f);
  const float a = text.color.a;
  EXPECT_NE(a, 0.8f);
  // The second sample, 0.2 s after the first, shows that the alpha keeps moving and was not just
  // set once.
  hudtest::Run(world, 0.2f);
  EXPECT_NE(text.color.a, a) << "it blinks while the game is paused";
}

// A label under a panel of the race HUD (the pause button's corner) or under the minimap's view
// fades out, and fades back in, to its own colour, once it is clear of them. The label sits
// 20 m ahead of the camera; `side` and `up` move it across the screen.
TEST(HudOcclusionFadeTest, ALabelUnderTheHudFadesOutAndComesBackClearOfIt) {
  engine::World world;
  engine::SceneObject& eye = world.CreateObject("Camera");
  eye.set_tag("MainCamera");
  eye.AddComponent<engine::Camera>().fieldOfView = 60;
  engine::SceneObject& map = world.CreateObject("MinimapCamera");
  auto& minimap = map.AddComponent<engine::Camera>();
  minimap.depth = 1;
  minimap.rect = {0.0f, 0.6f, 0.25f, 0.4f};  // the top left corner
  engine::SceneObject& holder = world.CreateObject("HUD");
  // Inactive, so that the HUD runs no hooks of its own. The fade needs it just for its race panel,
  // reached through the instance set below.
  holder.SetActive(false);
  auto& ui = holder.AddComponent<Kestrel::RaceUI>();
  Kestrel::RaceUI::instance = &ui;
  engine::SceneObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  engine::SceneObject& panel = world.CreateObject("RacePanel", &canvas.transform());
  // The panel spans the whole canvas, yet the "middle" case must stay clear. What covers a label
  // is thus the box with an image on it, not the panel's own rectangle.
  panel.AddComponent<engine::RectTransform>().StretchToParent();
  ui.racePanel = &panel;
  engine::SceneObject& box = world.CreateObject("PositionBox", &panel.transform());
  auto& rect = box.AddComponent<engine::RectTransform>();
  // Anchors and pivot at (1, 1) pin the box's top right corner to the panel's, and it reaches 400
  // to the left and 200 down from there.
  rect.anchorMin = rect.anchorMax = {1, 1};
  rect.pivot = {1, 1};
  rect.sizeDelta = {400, 200};  // the top right corner
  box.AddComponent<engine::Image>();

  engine::SceneObject& label = world.CreateObject("Label");
  auto& fade = label.AddComponent<Kestrel::HudOcclusionFade>();
  auto& name = world.CreateObject("Name", &label.transform()).AddComponent<engine::TextMesh>();
  name.text = "Maya";
  // Not fully opaque, so that coming back to 0.8 shows the fade scaling the label's own alpha and
  // not setting it to 1.
  name.color = {1, 1, 1, 0.8f};
  name.characterSize = 0.3f;
  struct Case {
    const char* where;
    float side, up;
    bool covered;
  };
  // Covered and clear places take turns and the same label is used throughout, so it has to fade
  // out, come back and do both again.
  for (const Case& c : {Case{"top right, under the panel", 14, 8, true}, Case{"middle", 0, 0, false},
                        Case{"top left, under the minimap", -14, 8, true}, Case{"below the panel", 14, -2, false}}) {
    SCOPED_TRACE(c.where);
    label.transform().set_position({c.side, c.up, 20});
    // Long enough for a full fade either way, as the checks below expect the end values exactly.
    hudtest::Run(world, 0.5f);
    EXPECT_FLOAT_EQ(fade.opacity(), c.covered ? 0.0f : 1.0f);
    EXPECT_FLOAT_EQ(name.color.a, c.covered ? 0.0f : 0.8f);
  }
  // The HUD dies with this world, so the shared pointer is cleared first. The checks above do not
  // stop the test when they fail, so this line is still reached.
  Kestrel::RaceUI::instance = nullptr;
}

TEST(WaypointArrowTest, TheArrowShowsOnlyWhileTheRaceRuns) {
  racetest::RaceTrack track;
  // Made before the component that drives it and never handed to it: the component has to find the
  // arrow itself.
  engine::SceneObject& arrow = track.world.CreateObject("WaypointArrow");
  Kestrel::RaceManager& race = track.MakeRace();
  track.world.Step(0.02f);
  track.Player()->gameObject().AddComponent<Kestrel::WaypointArrow>();
  track.Run(1);
  EXPECT_FALSE(arrow.activeSelf()) << "hidden before the start";
  race.StartRace();
  track.Run(3);
  EXPECT_TRUE(arrow.activeSelf());
  // Turned towards the next node, about the vertical only.
  const Statistics& stats = *track.Player();
  // The direction to the node the player is heading for. Its height is dropped below because the
  // arrow turns about the vertical alone, and a node higher or lower than the arrow would
  // otherwise add to the angle.
  engine::Vector3 to = stats.path[static_cast<std::size_t>(stats.currentNodeNumber)]->position() -
                       arrow.transform().position();
  to.y = 0;
  EXPECT_LT(engine::Vector3::Angle(arrow.transform().forward(), to), 20.0f);
  EXPECT_NEAR(arrow.transform().up().y, 1, 1e-4);
  race.EndRace(1);
  track.world.Step(0.02f);
  EXPECT_FALSE(arrow.activeSelf()) << "hidden after the finish";
}

}  // namespace
