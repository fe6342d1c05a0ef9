// The minimap of the bus game's race, at window shapes from 4:3 to a phone's 20:9: the map camera
// draws into the HUD's frame for it, so the standings under it and the panels beside it stay
// clear of the map, and the map keeps its shape.
#include <gtest/gtest.h>

#include <string>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "tests/app/HeadlessGame.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace {

struct Shape {
  int width, height;
};

class MinimapLayout : public ::testing::TestWithParam<Shape> {};

TEST_P(MinimapLayout, TheMapStaysInItsFrameAboveTheStandings) {
  busgame::AppOptions options = busgame_test::HeadlessGame("Gameplay");
  options.width = GetParam().width;
  options.height = GetParam().height;
  busgame::Application app(options);
  ASSERT_TRUE(app.Start());
  for (int i = 0; i < 30; ++i) app.StepFrame();
  engine::World& world = app.world();
  engine::SceneObject* camera = world.Find("/Cameras/MinimapCamera");
  engine::SceneObject* hud = world.Find("/HUD/RacePanel");
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(hud, nullptr);
  const engine::Rect map = camera->GetComponent<engine::Camera>()->pixelRect();
  auto box = [&](const std::string& path) {
    engine::SceneObject* found = hud->Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found ? found->GetComponent<engine::RectTransform>()->screenRect() : engine::Rect{};
  };
  const engine::Rect frame = box("MinimapFrame");
  EXPECT_NEAR(map.x, frame.x, 1.0f);
  EXPECT_NEAR(map.y, frame.y, 1.0f);
  EXPECT_NEAR(map.width, frame.width, 1.0f);
  EXPECT_NEAR(map.height, frame.height, 1.0f);
  EXPECT_NEAR(map.width / map.height, 256.0f / 259.0f, 0.01f);
  for (const char* other : {"Standings/Caption", "Standings", "PositionBox", "TimesBox", "PauseButton"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(map.Overlaps(box(other)));
  }
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, MinimapLayout,
                         ::testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{2400, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
