// The race-complete panel of the arcade's race HUD at the game's 1280x720: a drift race's medal
// stands clear of the drift texts above it, of the reward lines and of the buttons below it.
#include <gtest/gtest.h>

#include <string>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "tests/app/HeadlessGame.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace {

TEST(HudResultsLayout, TheDriftMedalOverlapsNoTextOrButton) {
  busgame::AppOptions options = busgame_test::HeadlessGame("ArcadeCity");
  busgame::Application app(options);
  ASSERT_TRUE(app.Start());
  engine::World& world = app.world();
  engine::SceneObject* panel = world.Find("/HUD");
  ASSERT_NE(panel, nullptr);
  auto box = [&](const std::string& path) {
    engine::SceneObject* found = panel->Find("RaceCompletePanel/" + path);
    EXPECT_NE(found, nullptr) << path;
    return found ? found->GetComponent<engine::RectTransform>()->screenRect() : engine::Rect{};
  };
  for (const char* medal : {"Gold", "Silver", "Bronze"}) {
    const engine::Rect shown = box(std::string("DriftResultsPanel/") + medal);
    for (const char* other : {"DriftResultsPanel/TotalPoints", "DriftResultsPanel/DriftRaceTime",
                              "DriftResultsPanel/BestDrift", "DriftResultsPanel/LongestDrift", "RewardCurrency",
                              "RewardVehicle", "RewardTrack", "RestartButton", "ExitButton", "NextButton"}) {
      SCOPED_TRACE(std::string(medal) + " against " + other);
      EXPECT_FALSE(shown.Overlaps(box(other)));
    }
  }
}

}  // namespace
