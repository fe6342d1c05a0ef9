/*
 * Checks the arithmetic that turns canvas units into screen rectangles: first the scale factor by
 * itself, then boxes on the fixture's canvas under anchors, pivots, margins, nesting and local
 * scale. The rectangles are read straight after a field or the screen size changes, with no world
 * step between, so layout has to be current on demand. Expected rectangles are left, bottom, width
 * and height, with y up.
 */
#include "UiFixture.h"

namespace engine::uitest {
namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST(CanvasScale, MatchesReferenceResolutionOnALogScale) {
  const Vector2 reference{1920, 1080};
  EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({1920, 1080}, reference, 0.5f, true), 1.0f);
  EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({3840, 2160}, reference, 0.5f, true), 2.0f);
  EXPECT_NEAR(Canvas::ScaleFactorFor({1280, 720}, reference, 0.5f, true), 2.0f / 3.0f, 1e-6f);
  // A squarer screen: width match follows the width, height match the height.
  EXPECT_NEAR(Canvas::ScaleFactorFor({1280, 1024}, reference, 0.0f, true), 1280.0f / 1920.0f, 1e-6f);
  EXPECT_NEAR(Canvas::ScaleFactorFor({1280, 1024}, reference, 1.0f, true), 1024.0f / 1080.0f, 1e-6f);
  // With the last argument false the screen size has no effect: a screen twice the reference still
  // gives 1.
  EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({3840, 2160}, reference, 0.5f, false), 1.0f);
}

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, CornerAnchoredBoxKeepsItsPlaceAtTwoResolutions) {
  SceneObject& object = world.CreateObject("Timer", &canvasObject.transform());
  auto& box = object.AddComponent<RectTransform>();
  box.anchorMin = box.anchorMax = {1, 1};
  box.pivot = {1, 1};
  box.anchoredPosition = {-20, -20};
  box.sizeDelta = {200, 100};
  // Left is 1920 - 20 - 200 = 1700 and bottom is 1080 - 20 - 100 = 960, as the pivot is the box's
  // own top right corner.
  ExpectRect(box.screenRect(), {1700, 960, 200, 100});

  input.SetScreenSize(1280, 720);
  const float s = 2.0f / 3.0f;
  ExpectRect(box.screenRect(), {1280 - 220 * s, 720 - 120 * s, 200 * s, 100 * s});
}

TEST_F(LayoutTest, StretchedBoxFollowsParentWithMarginsAndChildrenNest) {
  RectTransform& panel = Box("Panel", {0, 0}, {0, 0});
  panel.anchorMin = {0.25f, 0.0f};
  panel.anchorMax = {0.75f, 1.0f};
  panel.sizeDelta = {-40, -40};  // 20 units of margin on every side
  // The anchors span x 480 to 1440 and y 0 to 1080; taking 40 off each size about the centre
  // leaves 500 to 1420 and 20 to 1060.
  ExpectRect(panel.screenRect(), {500, 20, 920, 1040});

  RectTransform& child = Box("Label", {0, 0}, {100, 50}, &panel.transform());
  child.anchorMin = child.anchorMax = {0.5f, 0.0f};
  child.pivot = {0.5f, 0.0f};
  child.anchoredPosition = {0, 10};
  ExpectRect(child.screenRect(), {500 + 460 - 50, 30, 100, 50});

  input.SetScreenSize(3840, 2160);
  // The screen rectangle doubles with the screen, while rect() below stays in canvas units
  // measured from the pivot.
  ExpectRect(child.screenRect(), {2 * 910, 60, 200, 100});
  ExpectRect(child.rect(), {-50, 0, 100, 50});
}

TEST_F(LayoutTest, ScaleGrowsTheBoxAboutItsPivot) {
  RectTransform& box = Box("Pop", {960, 540}, {100, 100});
  box.transform().set_localScale({2, 2, 1});
  ExpectRect(box.screenRect(), {860, 440, 200, 200});
  RectTransform& inner = Box("Inner", {0, 0}, {10, 10}, &box.transform());
  inner.anchorMin = inner.anchorMax = {0.5f, 0.5f};
  // The parent's scale carries over: 10 units become 20, centred on 960, 540.
  ExpectRect(inner.screenRect(), {950, 530, 20, 20});
}

}  // namespace
}  // namespace engine::uitest
