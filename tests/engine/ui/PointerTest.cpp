/*
 * Sends mouse and touch input through whole frames and checks which object receives it, then
 * checks the geometry and text sizes that the painter produces. Input is scripted or fed first and
 * the next Frame delivers it, so counters are read after that frame. Which graphic wins under a
 * point depends on sibling order within a canvas and on sorting order between canvases.
 */
#include "UiFixture.h"
#include "engine/input/Touch.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPainter.h"

namespace engine::uitest {
namespace {

class PointerTest : public UiFixture {
 protected:
};

// Counts presses and releases, as an on-screen driving control does.
class PressProbe : public Behaviour, public PointerHandler {
 public:
  int downs = 0, ups = 0;
  void OnPointerDown(const PointerEvent&) override { ++downs; }
  void OnPointerUp(const PointerEvent&) override { ++ups; }
};

// Counts the mouse coming over it and leaving.
class HoverProbe : public Behaviour, public PointerHandler {
 public:
  int enters = 0, exits = 0;
  void OnPointerEnter(const PointerEvent&) override { ++enters; }
  void OnPointerExit(const PointerEvent&) override { ++exits; }
};

TEST_F(PointerTest, HoverFollowsMovingPanelsAndAStillMouseOverNothingWaitsForItsNextMove) {
  RectTransform& panel = Box("Panel", {400, 400}, {200, 200});
  // The Image gives the pointer something to hit; the probe on the same object receives the
  // events.
  panel.gameObject().AddComponent<Image>();
  auto& probe = panel.gameObject().AddComponent<HoverProbe>();
  input.Script().MouseMove({400, 400});
  Frame();
  EXPECT_EQ(probe.enters, 1);
  // A hovered panel that slides away is left at once, though the mouse stands still.
  panel.anchoredPosition = {1400, 400};
  Frame();
  EXPECT_EQ(probe.exits, 1);
  // Back under the still mouse, which points at nothing now, it is found on the mouse's next move.
  panel.anchoredPosition = {400, 400};
  Frame();
  EXPECT_EQ(probe.enters, 1);
  // One pixel is enough: the panel spans 300 to 500 on both axes, so the pointer was over it
  // already and just the move was needed.
  input.Script().MouseMove({401, 400});
  Frame();
  EXPECT_EQ(probe.enters, 2);
}

TEST_F(PointerTest, TopmostButtonGetsTheClick) {
  Button& below = ButtonAt("Below", {960, 540}, {400, 400});
  Button& above = ButtonAt("Above", {960, 540}, {200, 200});  // later sibling draws on top
  int belowClicks = 0, aboveClicks = 0;
  below.AddListener([&] { ++belowClicks; });
  above.AddListener([&] { ++aboveClicks; });
  // Both buttons cover this point, so exactly one of the two counters may rise.
  ClickAt({960, 540});
  EXPECT_EQ(aboveClicks, 1);
  EXPECT_EQ(belowClicks, 0);
  // The large button spans x 760 to 1160 and the small one 860 to 1060, so 800 lies on the large
  // one alone.
  ClickAt({800, 540});  // outside the small one
  EXPECT_EQ(belowClicks, 1);
  EXPECT_EQ(aboveClicks, 1);
}

TEST_F(PointerTest, HigherSortingOrderCanvasIsOnTop) {
  Button& low = ButtonAt("Low", {960, 540}, {400, 400});
  SceneObject& overlayCanvas = world.CreateObject("Overlay");
  overlayCanvas.AddComponent<RectTransform>();
  overlayCanvas.AddComponent<Canvas>().sortingOrder = 5;
  Button& high = ButtonAt("High", {960, 540}, {400, 400}, &overlayCanvas.transform());
  // Made first, drawn last: the sorting order decides, not creation.
  canvas->sortingOrder = 0;
  int lowClicks = 0, highClicks = 0;
  low.AddListener([&] { ++lowClicks; });
  high.AddListener([&] { ++highClicks; });
  ClickAt({960, 540});
  EXPECT_EQ(highClicks, 1);
  EXPECT_EQ(lowClicks, 0);
  // Deactivating the canvas object takes its button out of the way too, so the same click now
  // reaches the lower canvas.
  overlayCanvas.SetActive(false);
  ClickAt({960, 540});
  EXPECT_EQ(lowClicks, 1);
}

TEST_F(PointerTest, LabelsPassThePressToTheirButtonAndPanelsBlockWhatIsBelow) {
  Button& button = ButtonAt("Start", {960, 540}, {400, 200});
  int clicks = 0;
  button.AddListener([&] { ++clicks; });
  // The centre is measured from the button's bottom left corner, so this label covers the whole
  // 400x200 button and the click has to land on it first.
  RectTransform& label = Box("Label", {200, 100}, {400, 200}, &button.transform());
  label.gameObject().AddComponent<Text>().text = "START";
  ClickAt({960, 540});
  EXPECT_EQ(clicks, 1);

  RectTransform& panel = Box("Panel", {960, 540}, {1920, 1080});
  Image& panelImage = panel.gameObject().AddComponent<Image>();
  ClickAt({960, 540});
  EXPECT_EQ(clicks, 1);  // the dark panel over the menu catches it
  // The panel stops the search but has nothing to handle a press, so the result is null and not
  // the button underneath.
  EXPECT_EQ(ui.PointerTargetAt({960, 540}), nullptr);
  // Without raycastTarget the panel is still there but no longer catches the pointer.
  panelImage.raycastTarget = false;
  ClickAt({960, 540});
  EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, ReleaseElsewhereIsNoClickAndNonInteractableButtonIgnoresPointer) {
  Button& button = ButtonAt("Go", {960, 540}, {200, 200});
  int clicks = 0;
  button.AddListener([&] { ++clicks; });
  // Press and release are scripted apart, not through ClickAt, because the two points must differ
  // and the pressed state is checked between them.
  input.Script().MousePress({960, 540});
  Frame();
  EXPECT_TRUE(button.isPressed());
  input.Script().MouseRelease({100, 100});
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.isPressed());

  // The same spot with both halves of the click on the button: the count staying at 0 now comes
  // from the interactable flag.
  button.set_interactable(false);
  ClickAt({960, 540});
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, TouchesPressAndReleaseHandlers) {
  RectTransform& control = Box("Accelerate", {1700, 200}, {200, 200});
  control.gameObject().AddComponent<Image>();
  auto& probe = control.gameObject().AddComponent<PressProbe>();
  // The id 7 ties the later Ended to this Began. Each phase is fed before its own frame, so press
  // and release are seen one after the other.
  input.FeedTouch(7, {1700, 200}, TouchPhase::Began);
  Frame();
  EXPECT_EQ(probe.downs, 1);
  EXPECT_EQ(probe.ups, 0);
  Frame();
  input.FeedTouch(7, {1700, 200}, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(probe.ups, 1);
}

TEST_F(PointerTest, FrameBuildsWithoutGlAndFillShowsOnlyItsPart) {
  RectTransform& box = Box("Gauge", {960, 540}, {400, 400});
  Image& image = box.gameObject().AddComponent<Image>();
  RectTransform& label = Box("Speed", {960, 200}, {400, 100});
  Text& text = label.gameObject().AddComponent<Text>();
  text.text = "120 km/h";
  text.fontStyle = FontStyle::Bold;
  text.alignment = TextAnchor::MiddleCenter;
  // The count is in vertices, four to a plain quad, so the bound below is 4 + 32 = 36.
  const int full = ui.BuildFrame();
  EXPECT_GT(full, 4 + 8 * 4);  // a box, and at least eight glyph quads (with their shadows)
  EXPECT_TRUE(ui.painter().hasDejaVu());

  image.type = ImageType::Filled;
  image.fillMethod = FillMethod::Radial360;
  image.set_fillAmount(0.0f);
  const int empty = ui.BuildFrame();
  // An empty fill drops exactly the box's four vertices; the label's stay in both counts.
  EXPECT_EQ(empty, full - 4);
  image.set_fillAmount(0.3f);
  // A partial radial fill must add some vertices again; how many is left open.
  EXPECT_GT(ui.BuildFrame(), empty);
}

TEST_F(PointerTest, TextMeasuresWrapsAndFits) {
  UiPainter& painter = ui.painter();
  // A last argument of 0 sets no wrap width, so the text stays on one line and its height equals
  // the type size.
  const Vector2 one = painter.MeasureText("Lap 1/3", 40, true, 0);
  EXPECT_GT(one.x, 40.0f);
  EXPECT_FLOAT_EQ(one.y, 40.0f);
  // The width of the first text becomes the wrap limit for a longer one, which forces a second
  // line; one unit of slack is allowed on the width below.
  const Vector2 wrapped = painter.MeasureText("Passengers picked up", 40, false, one.x);
  EXPECT_GT(wrapped.y, 40.0f);  // more than one line
  EXPECT_LE(wrapped.x, one.x + 1.0f);
  TextStyle style;
  // The last two arguments bound the search. At 60 the title is too big for the 300x40 box, so the
  // result must drop below 60 but not under 10.
  const float fitted = painter.FitTextSize("A long title that must shrink", {0, 0, 300, 40}, style, 10, 60);
  EXPECT_LT(fitted, 60.0f);
  EXPECT_GE(fitted, 10.0f);
}

}  // namespace
}  // namespace engine::uitest
