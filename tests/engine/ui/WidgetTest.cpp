/*
 * Checks how buttons and sliders call out to other objects, by name through reflection and through
 * plain listeners, and when they refuse to. Probe is the receiving end: its operations are
 * registered under string names before main, bindings in the tests name them, and its fields
 * record what arrived. WidgetTest puts one Probe in the world, and SliderTest adds a slider
 * already bound to it. Log captures check failures and mismatched arguments that the UI reports
 * and does not throw.
 */
#include <stdexcept>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/RegisterTypes.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"

namespace engine::uitest {

// Records what the UI called on it.
class Probe : public Behaviour {
 public:
  int hits = 0;
  std::string lastText;
  // Starts at a value the sliders here cannot send, so a handler that never ran is not mistaken
  // for one that got 0.
  float lastValue = -1.0f;
  void Hit() { ++hits; }
  void HitWith(std::string text) {
    ++hits;
    lastText = std::move(text);
  }
  void Volume(float value) {
    ++hits;
    lastValue = value;
  }
  void Boom() { throw std::runtime_error("handler failed"); }
};

}  // namespace engine::uitest

BUSGAME_REFLECT(engine::uitest::Probe) {
  using engine::uitest::Probe;
  // The strings are what bindings look up at run time. A renamed operation still compiles, but the
  // tests that bind the old name then fail.
  type.Base<engine::Behaviour>()
      .Operation("Hit", &Probe::Hit)
      .Operation("HitWith", &Probe::HitWith)
      .Operation("Volume", &Probe::Volume)
      .Operation("Boom", &Probe::Boom);
}

// This binary's own types, registered before main() runs (an object of the binary is always linked).
namespace {
// The comma expression runs the registration for its effect and yields true, which gives a
// namespace-scope constant something to be initialised with.
[[maybe_unused]] const bool registered = (engine::RegisterTypes<engine::uitest::Probe>(), true);
}  // namespace

namespace engine::uitest {
namespace {

class WidgetTest : public UiFixture {
 protected:
  Probe& probe = world.CreateObject("Menu").AddComponent<Probe>();
};

TEST_F(WidgetTest, ClickRunsBindingsInOrderThenListeners) {
  Button& button = ButtonAt("Play", {960, 540}, {300, 120});
  // The stored value becomes the operation's argument, here the string that ends up in lastText.
  button.onClick.push_back({Ref<Object>(&probe), "HitWith", Value("Touch")});
  // A scene-object target: the first component with the operation answers.
  button.onClick.push_back({Ref<Object>(&probe.gameObject()), "Hit", Value()});
  int listened = 0;
  // Copies the hit count at the moment the listener runs; 2 shows that both bindings had already
  // finished.
  button.AddListener([&] { listened = probe.hits; });
  EXPECT_TRUE(button.Click());
  EXPECT_EQ(probe.hits, 2);
  EXPECT_EQ(probe.lastText, "Touch");
  EXPECT_EQ(listened, 2);
}

// Each block sets one obstacle, checks the refusal and removes it again, so no refusal can be due
// to an earlier one. The last click then shows the button does work once they are gone.
TEST_F(WidgetTest, ClickFailsWhenInactiveDisabledOrNotInteractable) {
  Button& button = ButtonAt("Quit", {960, 540}, {300, 120});
  button.onClick.push_back({Ref<Object>(&probe), "Hit", Value()});

  button.set_interactable(false);
  EXPECT_FALSE(button.Click());
  button.set_interactable(true);

  button.gameObject().SetActive(false);
  EXPECT_FALSE(button.Click());
  button.gameObject().SetActive(true);

  canvasObject.SetActive(false);  // an inactive parent counts too
  EXPECT_FALSE(button.Click());
  canvasObject.SetActive(true);

  button.set_enabled(false);
  EXPECT_FALSE(button.Click());
  button.set_enabled(true);

  // The group sits on the canvas, not on the button, so its flag has to be found among the
  // button's parents.
  auto& group = canvasObject.AddComponent<CanvasGroup>();
  group.interactable = false;
  EXPECT_FALSE(button.Click());
  group.interactable = true;

  // Still zero after five refused clicks: a false return also means no binding ran.
  EXPECT_EQ(probe.hits, 0);
  EXPECT_TRUE(button.Click());
  EXPECT_EQ(probe.hits, 1);
}

TEST_F(WidgetTest, FailingHandlerIsLoggedAndTheRestStillRun) {
  Button& button = ButtonAt("Risky", {960, 540}, {300, 120});
  button.onClick.push_back({Ref<Object>(&probe), "Boom", Value()});
  button.onClick.push_back({Ref<Object>(), "Hit", Value()});  // target never set
  button.onClick.push_back({Ref<Object>(&probe), "Hit", Value()});
  // Capture starts before the click, so that both failures fall inside it.
  LogCapture log;
  EXPECT_TRUE(button.Click());
  EXPECT_EQ(probe.hits, 1);
  EXPECT_TRUE(log.Contains("handler failed"));
  // One error for the exception and one for the empty target. Click still returns true, as its
  // result tells whether the button could be clicked, not whether the handlers succeeded.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(WidgetTest, DisabledLookTintsTheButtonGraphic) {
  Button& button = ButtonAt("Tinted", {960, 540}, {300, 120});
  button.set_interactable(false);
  // The tint is read without stepping a frame, so set_interactable must apply it at once.
  EXPECT_EQ(button.GetComponent<Image>()->tint, button.disabledColor);
  button.set_interactable(true);
  EXPECT_EQ(button.GetComponent<Image>()->tint, button.normalColor);
}

class SliderTest : public WidgetTest {
 protected:
  // Builds a track 1000 units wide with a fill and a handle as its children. The children's
  // anchors are what the slider moves, so their starting positions and sizes matter little.
  SliderTest() {
    RectTransform& track = Box("Volume", {960, 540}, {1000, 40});
    RectTransform& fill = Box("Fill", {0, 0}, {0, 0}, &track.transform());
    fill.anchoredPosition = {0, 0};
    RectTransform& handle = Box("Handle", {0, 0}, {40, 40}, &track.transform());
    track.gameObject().AddComponent<Image>();
    slider = &track.gameObject().AddComponent<Slider>();
    slider->fillRect = Ref<RectTransform>(&fill);
    slider->handleRect = Ref<RectTransform>(&handle);
    slider->onValueChanged.push_back({Ref<Object>(&probe), "Volume", Value()});
  }
  Slider* slider = nullptr;
};

TEST_F(SliderTest, SlideToFiresWithTheNewValueAndMovesFillAndHandle) {
  EXPECT_TRUE(slider->SlideTo(0.25f));
  EXPECT_EQ(probe.hits, 1);
  EXPECT_FLOAT_EQ(probe.lastValue, 0.25f);
  // Anchors are fractions of the track, so a value of 0.25 in a 0 to 1 range puts the fill's right
  // edge and the handle at a quarter of its width.
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.25f);
  EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.25f);
  // True here means the slider was usable, even though the value stayed and the handler was not
  // called.
  EXPECT_TRUE(slider->SlideTo(0.25f));  // no change, no call
  EXPECT_EQ(probe.hits, 1);
  EXPECT_TRUE(slider->SlideTo(7.0f));  // clamped to the range
  EXPECT_FLOAT_EQ(probe.lastValue, 1.0f);
}

TEST_F(SliderTest, WholeNumbersRoundHalvesToEven) {
  // The range has to be widened first, or the values below would be clamped to 1.
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  slider->SlideTo(2.5f);
  // Both inputs are exact ties: 2.5 goes down to 2 and 3.5 up to 4, where rounding halves up would
  // give 3 and 4.
  EXPECT_FLOAT_EQ(slider->value(), 2.0f);
  slider->SlideTo(3.5f);
  EXPECT_FLOAT_EQ(slider->value(), 4.0f);
}

TEST_F(SliderTest, SlideFailsWhenNotUsable) {
  slider->set_interactable(false);
  EXPECT_FALSE(slider->SlideTo(0.5f));
  slider->set_interactable(true);
  slider->gameObject().SetActive(false);
  EXPECT_FALSE(slider->SlideTo(0.5f));
  EXPECT_EQ(probe.hits, 0);
  // Takes effect even on the inactive slider and calls no handler, so hits stays 0 while the value
  // changes.
  slider->SetValueWithoutNotify(0.5f);
  EXPECT_EQ(probe.hits, 0);
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
}

TEST_F(SliderTest, DraggingThePointerAlongTheTrackSetsTheValue) {
  // The track spans x 460..1460 on the 1920x1080 screen.
  input.Script().MousePress({710, 540});
  Frame();
  // (710 - 460) / 1000 = 0.25: the press alone sets the value, before any movement.
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  // The button is still down, so this move continues the drag; (1210 - 460) / 1000 = 0.75.
  input.Script().MouseMove({1210, 540});
  Frame();
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
  // The pointer is now off the track and off the screen, yet the drag keeps its slider.
  input.Script().MouseMove({5000, 540});  // past the end clamps
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  input.Script().MouseRelease({5000, 540});
  Frame();
  EXPECT_FLOAT_EQ(probe.lastValue, 1.0f);
}

TEST_F(SliderTest, ZeroArgumentHandlerTakesTheValueQuietlyButAnExplicitArgWarns) {
  // A "changed" handler that reads the slider itself: its value is dropped without a word.
  slider->onValueChanged = {{Ref<Object>(&probe), "Hit", Value()}};
  LogCapture log;
  EXPECT_TRUE(slider->SlideTo(0.4f));
  EXPECT_TRUE(slider->SlideTo(0.6f));
  EXPECT_EQ(probe.hits, 2);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  // A designer's "arg" on a zero-argument operation is still a mistake worth naming.
  Button& button = ButtonAt("Mute", {960, 200}, {300, 120});
  button.onClick.push_back({Ref<Object>(&probe), "Hit", Value("loud")});
  EXPECT_TRUE(button.Click());
  // The argument is dropped with a warning, but the operation still runs: two hits from the slides
  // and one from this click.
  EXPECT_EQ(probe.hits, 3);
  EXPECT_EQ(log.CountContaining("takes no argument"), 1);
}

}  // namespace
}  // namespace engine::uitest
