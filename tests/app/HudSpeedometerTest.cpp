// The race HUD's speedometer in the real Gameplay level at the game's 1280x720: the speed line
// stays inside its box at the highest speeds the vehicles reach, in either unit, and keeps its
// full size for everyday speeds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "tests/app/HeadlessGame.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

namespace {

TEST(HudSpeedometer, TheSpeedLineFitsItsBoxAtThreeDigitSpeeds) {
  busgame::AppOptions options = busgame_test::HeadlessGame("Gameplay");
  busgame::Application app(options);
  ASSERT_TRUE(app.Start());
  engine::World& world = app.world();
  engine::SceneObject* line = world.Find("/HUD/RacePanel/Speedometer/Speed");
  ASSERT_NE(line, nullptr);
  engine::Text& speed = *line->GetComponent<engine::Text>();
  const engine::Rect box = line->GetComponent<engine::RectTransform>()->screenRect();
  engine::UiPainter& painter = world.System<engine::UiSystem>().painter();

  float everydaySize = 0;
  for (const char* shown : {"48KMH", "188KMH", "199MPH", "0KPH"}) {
    SCOPED_TRACE(shown);
    speed.text = shown;
    const engine::TextStyle style = speed.StyleIn(painter, box, 1.0f);
    const float width = painter.MeasureText(shown, style.pixelSize, style.bold, 0).x;
    EXPECT_LE(width, box.width);
    if (std::string(shown) == "48KMH") everydaySize = style.pixelSize;
  }
  const float scale = line->GetComponent<engine::RectTransform>()->screenScale();
  EXPECT_FLOAT_EQ(everydaySize, static_cast<float>(speed.fontSize) * scale);
}

}  // namespace
