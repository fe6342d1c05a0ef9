#include <imgui.h>

#include <algorithm>

#include "UiFixture.h"
#include "engine/ui/UiPainter.h"

namespace engine::uitest {
namespace {

void ExpectPoint(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-2f);
  EXPECT_NEAR(actual.y, expected.y, 1e-2f);
}

// A dial turned a quarter left, with a needle standing on its centre turned 30 degrees right and a
// mark on its right edge: children turn with the dial, each about its own pivot.
class RotationTest : public UiFixture {
 protected:
  RotationTest() {
    dial.transform().set_localEulerAngles({0, 0, 90});
    needle.anchorMin = needle.anchorMax = {0.5f, 0.5f};
    needle.pivot = {0.5f, 0.0f};
    needle.anchoredPosition = {0, 0};
    needle.transform().set_localEulerAngles({0, 0, -30});
    mark.anchorMin = mark.anchorMax = {0.5f, 0.5f};
    mark.anchoredPosition = {100, 0};
    needle.gameObject().AddComponent<Image>();
    mark.gameObject().AddComponent<Image>();
  }
  RectTransform& dial = Box("Dial", {960, 540}, {200, 200});
  RectTransform& needle = Box("Needle", {0, 0}, {10, 100}, &dial.transform());
  RectTransform& mark = Box("Mark", {0, 0}, {10, 10}, &dial.transform());
};

TEST_F(RotationTest, RotationIsInheritedAboutEachPivotWhileTheLayoutStaysUnrotated) {
  EXPECT_NEAR(needle.screenRotation(), 60.0f, 1e-3f);
  EXPECT_NEAR(mark.screenRotation(), 90.0f, 1e-3f);
  // The layout box (and so hit testing) ignores rotation.
  EXPECT_NEAR(mark.screenRect().x, 1055.0f, 1e-3f);
  // The needle's tip: 30 degrees right of straight up, then a quarter turn left about the dial.
  ExpectPoint(needle.RotatedScreenPoint({960, 640}), {960 - 86.6025f, 540 + 50});
  // The mark's centre swings from the dial's right edge to its top.
  ExpectPoint(mark.RotatedScreenPoint(mark.screenPivot()), {960, 640});

  const auto order = ui.DrawOrder();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_NEAR(order[0].degrees, 60.0f, 1e-3f);
  ExpectPoint(order[0].rotatedPivot, {960, 540});
  EXPECT_NEAR(order[1].degrees, 90.0f, 1e-3f);
  ExpectPoint(order[1].pivot, {1060, 540});
  ExpectPoint(order[1].rotatedPivot, {960, 640});
}

TEST_F(RotationTest, UnrotatedBoxesCarryNoRotation) {
  dial.transform().set_localEulerAngles({0, 0, 0});
  needle.transform().set_localEulerAngles({0, 0, 0});
  for (const auto& item : ui.DrawOrder()) EXPECT_EQ(item.degrees, 0.0f);
}

TEST_F(RotationTest, PainterTurnsTheDrawnVerticesAboutThePivot) {
  UiPainter& painter = ui.painter();
  painter.BeginFrame({1920, 1080}, 1.0f / 60.0f, false);
  painter.Image({0, 0, 50, 50}, nullptr, Color::white());  // drawn before the mark: untouched
  const int first = painter.vertexMark();
  painter.Image({950, 540, 20, 100}, nullptr, Color::white());
  painter.Rotate(first, {960, 540}, 90.0f, {1000, 500});
  ImGui::SetCurrentContext(painter.context());
  const ImVector<ImDrawVert>& vertices = ImGui::GetBackgroundDrawList()->VtxBuffer;
  ASSERT_GT(vertices.Size, first);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (int i = first; i < vertices.Size; ++i) {
    minX = std::min(minX, vertices[i].pos.x);
    maxX = std::max(maxX, vertices[i].pos.x);
    const float y = 1080.0f - vertices[i].pos.y;  // back to y up
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  // The upright 20x100 bar now lies to the left of its pivot, which sits at (1000, 500).
  EXPECT_NEAR(minX, 900.0f, 0.6f);
  EXPECT_NEAR(maxX, 1000.0f, 0.6f);
  EXPECT_NEAR(minY, 490.0f, 0.6f);
  EXPECT_NEAR(maxY, 510.0f, 0.6f);
  for (int i = 0; i < first; ++i) EXPECT_LE(vertices[i].pos.x, 50.5f);
  painter.EndFrame();
}

}  // namespace
}  // namespace engine::uitest
