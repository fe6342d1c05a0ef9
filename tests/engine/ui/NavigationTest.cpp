// The keyboard's focus: where each arrow takes it on a small screen of buttons, and what it skips.
#include "UiFixture.h"
#include "engine/ui/UiNavigator.h"

namespace engine::uitest {
namespace {

// A screen laid out like a menu: a row of three cards, a main button under the middle one, a
// back button in the top left corner, a settings button far off to the right of the main one and
// a small one low beside it, more aside of it than below.
class NavigationTest : public UiFixture {
 protected:
  NavigationTest() {
    main.clickOnSubmit = true;
    Frame();
  }
  std::string Focused() {
    Selectable* focus = ui.navigator().focused();
    return focus ? focus->gameObject().name() : "none";
  }
  void Press(KeyCode key) {
    input.Script().KeyTap(key);
    Frame();
    Frame();
  }

  Button& left = ButtonAt("Left", {560, 600}, {300, 300});
  Button& middle = ButtonAt("Middle", {960, 600}, {300, 300});
  Button& right = ButtonAt("Right", {1360, 600}, {300, 300});
  Button& main = ButtonAt("Main", {960, 200}, {400, 120});
  Button& back = ButtonAt("Back", {120, 1000}, {160, 100});
  Button& settings = ButtonAt("Settings", {1800, 250}, {160, 100});
  Button& aside = ButtonAt("Aside", {560, 150}, {160, 100});
};

TEST_F(NavigationTest, ArrowsWalkTheScreenFromTheMainButton) {
  struct Step {
    KeyCode key;
    const char* focused;
  };
  // The first press starts at the main button and moves from it; a press with nothing that way
  // (more aside than ahead counts as nothing) leaves the focus where it is.
  const Step steps[] = {
      {KeyCode::UpArrow, "Middle"},   {KeyCode::LeftArrow, "Left"},      {KeyCode::LeftArrow, "Back"},
      {KeyCode::UpArrow, "Back"},     {KeyCode::DownArrow, "Left"},      {KeyCode::RightArrow, "Middle"},
      {KeyCode::RightArrow, "Right"}, {KeyCode::RightArrow, "Settings"}, {KeyCode::LeftArrow, "Main"},
      {KeyCode::DownArrow, "Main"},
  };
  EXPECT_EQ(Focused(), "none");
  for (const Step& step : steps) {
    Press(step.key);
    EXPECT_EQ(Focused(), step.focused) << "after " << static_cast<int>(step.key);
  }
  EXPECT_TRUE(main.isFocused());
  EXPECT_TRUE(main.isHighlighted());
  EXPECT_FALSE(left.isFocused());
}

TEST_F(NavigationTest, ReturnPressesTheFocusedButtonAndTheMainOneWithoutAFocus) {
  int mainClicks = 0, rightClicks = 0;
  main.AddListener([&] { ++mainClicks; });
  right.AddListener([&] { ++rightClicks; });
  Press(KeyCode::Return);
  EXPECT_EQ(mainClicks, 1);
  Press(KeyCode::UpArrow);
  Press(KeyCode::RightArrow);
  Press(KeyCode::Return);
  EXPECT_EQ(rightClicks, 1);
  EXPECT_EQ(mainClicks, 1);
  // The mouse moving takes the focus away: Return is the main button's again.
  input.Script().MouseMove({10, 10});
  Frame();
  EXPECT_EQ(Focused(), "none");
  Press(KeyCode::Return);
  EXPECT_EQ(mainClicks, 2);
}

TEST_F(NavigationTest, TheFocusPassesOverWhatCannotBeUsed) {
  middle.set_interactable(false);
  main.navigable = false;  // so the focus starts at the highest button instead
  Press(KeyCode::RightArrow);
  EXPECT_EQ(Focused(), "Left");  // from Back, down and to the right
  Press(KeyCode::RightArrow);
  EXPECT_EQ(Focused(), "Right");  // over the middle card, which cannot be pressed
  // A panel drawn over the focused button hides the focus until the panel goes.
  Button& cover = ButtonAt("Cover", {1360, 600}, {400, 400});
  Frame();
  EXPECT_EQ(Focused(), "none");
  cover.gameObject().SetActive(false);
  Frame();
  EXPECT_EQ(Focused(), "Right");
}

TEST_F(NavigationTest, AHeldArrowRepeatsAfterAPause) {
  Press(KeyCode::UpArrow);
  Press(KeyCode::LeftArrow);
  ASSERT_EQ(Focused(), "Left");
  input.Script().KeyDown(KeyCode::RightArrow);
  Frame();
  EXPECT_EQ(Focused(), "Middle");
  for (int i = 0; i < 12; ++i) Frame();  // 0.2 s: still waiting
  EXPECT_EQ(Focused(), "Middle");
  for (int i = 0; i < 15; ++i) Frame();  // past the delay, before the next repeat: one more step
  EXPECT_EQ(Focused(), "Right");
  input.Script().KeyUp(KeyCode::RightArrow);
  Frame();
}

}  // namespace
}  // namespace engine::uitest
