/*
 * Tests Input on a world stepped by hand, from single key presses up to whole input maps. Most
 * tests queue keys, pointer moves, pad or touch events through Script() or the Feed calls, step a
 * frame, and then read back what a game would see; that order matters, because edges such as
 * GetKeyDown belong to one frame. The remaining tests check the key name table, the parsing of a
 * JSON input section with its error messages, and the loading of a project file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

namespace engine {
namespace {

// No project file is loaded here, so the named axes in these tests come from the bindings Input
// starts with.
class InputTest : public ::testing::Test {
 protected:
  // The default of 0.1 s gives round numbers for the ramps: an axis that moves at 3 per second
  // changes by 0.3 a frame.
  void Frame(float dt = 0.1f) { world.Step(dt); }

  World world;
  Input& input = world.System<Input>();
};

TEST_F(InputTest, KeyEdgesLastOneFrameAndHoldLastsUntilRelease) {
  input.Script().KeyDown(KeyCode::W);
  Frame();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::W));
  EXPECT_TRUE(input.GetKey(KeyCode::W));
  EXPECT_TRUE(input.anyKeyDown());
  // With no new event in this frame the edge has to go while the hold stays.
  Frame();
  EXPECT_FALSE(input.GetKeyDown(KeyCode::W));
  EXPECT_TRUE(input.GetKey(KeyCode::W));
  EXPECT_FALSE(input.anyKeyDown());
  input.Script().KeyUp(KeyCode::W);
  Frame();
  EXPECT_TRUE(input.GetKeyUp(KeyCode::W));
  EXPECT_FALSE(input.GetKey(KeyCode::W));
  Frame();
  EXPECT_FALSE(input.GetKeyUp(KeyCode::W));
}

TEST_F(InputTest, TapIsDownOneFrameThenUpTheNext) {
  // A single call covers two frames: the press shows in the first and the release in the second,
  // with nothing queued in between.
  ASSERT_TRUE(input.Script().KeyTap("Return"));
  Frame();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Return));
  EXPECT_TRUE(input.GetKey(KeyCode::Return));
  Frame();
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Return));
  EXPECT_FALSE(input.GetKey(KeyCode::Return));
}

TEST_F(InputTest, PressAndReleaseBetweenPollsStillReadsAsOneFramePress) {
  input.FeedKey(KeyCode::Space, true);
  // Both events arrive before one step. Applied together they would cancel out and a quick press
  // would be lost, so the release is held back until the next frame.
  input.FeedKey(KeyCode::Space, false);
  Frame();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetKey(KeyCode::Space));
  EXPECT_FALSE(input.GetKeyUp(KeyCode::Space));
  Frame();
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(input.GetKey(KeyCode::Space));
}

TEST_F(InputTest, AnyKeyDownCountsMouseAndPadButtons) {
  input.Script().MousePress({10, 10});
  Frame();
  EXPECT_TRUE(input.anyKeyDown());
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  Frame();
  // The mouse button has not been released, so this shows that anyKeyDown reacts to new presses
  // and not to held buttons. The pad button below is then a new press of its own.
  EXPECT_FALSE(input.anyKeyDown());
  input.FeedGamepadButton(GamepadButton::Start, true);
  Frame();
  EXPECT_TRUE(input.anyKeyDown());
  EXPECT_TRUE(input.GetKey(Joystick1Button(7)));
}

TEST(KeyCodeNames, NumberingAndNamesRoundTrip) {
  struct Case {
    const char* name;
    // Letters and digits use their ASCII codes, letters in lower case, so W is 119. Pad buttons
    // are consecutive: button 0 is 350 and button 19 is 369.
    int code;
  } cases[] = {{"W", 119},
               {"w", 119},
               {"Return", 13},
               {"Escape", 27},
               {"Space", 32},
               {"LeftShift", 304},
               {"UpArrow", 273},
               {"DownArrow", 274},
               {"RightArrow", 275},
               {"LeftArrow", 276},
               {"Alpha0", 48},
               {"Alpha9", 57},
               {"F1", 282},
               {"F12", 293},
               {"V", 118},
               {"Q", 113},
               {"E", 101},
               {"C", 99},
               {"Joystick1Button0", 350},
               {"Joystick1Button19", 369},
               {"Mouse0", 323}};
  for (const auto& c : cases) {
    auto code = KeyCodeFromName(c.name);
    ASSERT_TRUE(code.has_value()) << c.name;
    EXPECT_EQ(static_cast<int>(*code), c.code) << c.name;
    // Compares codes and not spellings, because two names can share a code: both "W" and "w" give
    // 119, which can only turn back into one of them.
    EXPECT_EQ(KeyCodeFromName(KeyCodeName(*code)), code) << c.name;
  }
  // Several of these sit just past the end of a numbered range, where plain arithmetic on the
  // number would give the code of some other key or of none.
  for (const char* bad : {"", "Alpha10", "F13", "Joystick1Button20", "Shift", "WW"})
    EXPECT_FALSE(KeyCodeFromName(bad).has_value()) << bad;
}

TEST_F(InputTest, KeyboardAxisRampsWithSensitivityAndFallsWithGravity) {
  input.Script().KeyDown(KeyCode::UpArrow);
  Frame(0.1f);
  // The smoothed axis climbs at 3 per second, while the raw one jumps to full travel at once.
  EXPECT_NEAR(input.GetAxis("Vertical"), 0.3f, 1e-5f);
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
  Frame(0.1f);
  Frame(0.1f);
  // The two frames before bring the axis to 0.9; this one would add 0.6 and reach 1.5 without the
  // cap.
  Frame(0.2f);
  EXPECT_EQ(input.GetAxis("Vertical"), 1.0f);  // capped at full travel
  input.Script().KeyUp(KeyCode::UpArrow);
  Frame(0.1f);
  // The fall starts from the capped 1.0 and not from 1.5, so 0.1 s at 3 per second leaves 0.7.
  EXPECT_NEAR(input.GetAxis("Vertical"), 0.7f, 1e-5f);
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(InputTest, OppositeKeySnapsThroughZero) {
  input.Script().KeyDown(KeyCode::D);
  // Half a second is more than the third of a second that full travel takes, so the axis sits at
  // exactly 1 before the keys change.
  for (int i = 0; i < 5; ++i) Frame(0.1f);
  EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
  input.Script().KeyUp(KeyCode::D);
  input.Script().KeyDown(KeyCode::A);
  Frame(0.1f);
  // From +1 straight to 0, then 0.3 towards -1 (not 0.7 on the way down).
  EXPECT_NEAR(input.GetAxis("Horizontal"), -0.3f, 1e-5f);
}

TEST_F(InputTest, ScriptedAxisHoldsUntilReleasedAndBeatsSmallerInputs) {
  ASSERT_TRUE(input.Script().SetAxis("Vertical", 1.0f));
  Frame();
  // A scripted value takes full effect in its first frame, where a key would have reached only
  // 0.3. It also drops straight to 0 on release, without the gravity ramp.
  EXPECT_EQ(input.GetAxis("Vertical"), 1.0f);
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
  Frame();
  EXPECT_EQ(input.GetAxis("Vertical"), 1.0f);
  input.Script().ReleaseAxis("Vertical");
  Frame();
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
  LogCapture log;
  EXPECT_FALSE(input.Script().SetAxis("NoSuchAxis", 1.0f));
  EXPECT_TRUE(log.Contains("NoSuchAxis"));
}

TEST_F(InputTest, UnknownAxisReadsZeroAndLogsOnce) {
  LogCapture log;
  EXPECT_EQ(input.GetAxis("Nope"), 0.0f);
  EXPECT_FALSE(input.GetButton("Nope"));
  // Two different lookups used the same unknown name, and together they may log it only once;
  // otherwise a game reading it each frame would flood the log.
  EXPECT_EQ(log.CountContaining("'Nope'"), 1);
}

TEST_F(InputTest, GamepadAxesMapByNameWithDeadZone) {
  input.FeedGamepadConnected(true);
  input.FeedGamepadAxis(GamepadAxis::LeftX, -1.0f);
  input.FeedGamepadAxis(GamepadAxis::TriggerRight, 0.5f);
  input.FeedGamepadAxis(GamepadAxis::RightY, 0.1f);  // inside the dead zone
  Frame();
  EXPECT_EQ(input.GetAxis("LeftAnalogHorizontal"), -1.0f);
  EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f);  // the stick also steers the keyboard axis
  // Half travel reads a little under 0.5 but above 0.4: past the dead zone the value is scaled
  // down near the zone's edge instead of jumping to the raw reading.
  EXPECT_GT(input.GetAxis("RT"), 0.4f);
  EXPECT_LT(input.GetAxis("RT"), 0.5f);
  EXPECT_EQ(input.GetAxis("LT"), 0.0f);
  EXPECT_GT(input.GetAxis("Triggers"), 0.0f);
  EXPECT_EQ(input.GetAxis("RightAnalogVertical"), 0.0f);
  // The stick was never fed back to zero, so the disconnect itself has to clear it.
  input.FeedGamepadConnected(false);
  Frame();
  EXPECT_EQ(input.GetAxis("LeftAnalogHorizontal"), 0.0f);
}

TEST_F(InputTest, PadButtonsMapByNameAndReadAsJoystickKeys) {
  struct Case {
    const char* name;
    GamepadButton button;
  } cases[] = {{"A", GamepadButton::A},
               {"B", GamepadButton::B},
               {"Y", GamepadButton::Y},
               {"Start", GamepadButton::Start},
               {"Back", GamepadButton::Back},
               {"LB", GamepadButton::LeftShoulder},
               {"RB", GamepadButton::RightShoulder},
               {"RightAnalogueClick", GamepadButton::RightStick}};
  for (const auto& c : cases) {
    input.FeedGamepadButton(c.button, true);
    Frame();
    EXPECT_TRUE(input.GetButtonDown(c.name)) << c.name;
    EXPECT_TRUE(input.GetButton(c.name)) << c.name;
    // The enum's value doubles as the joystick button number, so reordering GamepadButton would
    // change which key codes the pad buttons answer to.
    EXPECT_TRUE(input.GetKey(Joystick1Button(static_cast<int>(c.button)))) << c.name;
    input.FeedGamepadButton(c.button, false);
    Frame();
    EXPECT_TRUE(input.GetButtonUp(c.name)) << c.name;
    EXPECT_FALSE(input.GetButton(c.name)) << c.name;
  }
}

TEST_F(InputTest, ScriptedButtonPressesItsPadButton) {
  ASSERT_TRUE(input.Script().ButtonTap("Start"));
  // The script presses the pad button bound to the name, which is why the press also shows up as
  // joystick button 7.
  Frame();
  EXPECT_TRUE(input.GetButtonDown("Start"));
  EXPECT_TRUE(input.GetKey(Joystick1Button(7)));
  Frame();
  EXPECT_TRUE(input.GetButtonUp("Start"));
  LogCapture log;
  EXPECT_FALSE(input.Script().ButtonDown("Turbo"));
  EXPECT_TRUE(log.Contains("Turbo"));
}

TEST_F(InputTest, MouseAxesFollowPointerMovement) {
  // Gives the pointer a known starting place, so that the next move has an exact difference to
  // measure.
  input.Script().MouseMove({100, 100});
  Frame();
  input.Script().MouseMove({110, 95});
  Frame();
  // The axis is a tenth of the pointer's movement: 10 across gives 1.0, and 95 - 100 = -5 gives
  // -0.5 with its sign kept.
  EXPECT_NEAR(input.GetAxis("Mouse X"), 1.0f, 1e-5f);
  EXPECT_NEAR(input.GetAxis("Mouse Y"), -0.5f, 1e-5f);
  Frame();
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, TouchPhasesAcrossFrames) {
  input.FeedTouch(3, {10, 20}, TouchPhase::Began);
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).fingerId, 3);
  Frame();
  // No touch event came in this frame, so the finger is still counted but reported as resting.
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  input.FeedTouch(3, {15, 20}, TouchPhase::Moved);
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  // The delta is measured from the last known position: 15 - 10 = 5 across and nothing down.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{5, 0}));
  input.FeedTouch(3, {15, 20}, TouchPhase::Ended);
  Frame();
  // An ended touch stays readable for one frame, so a game that polls can see the end, and is
  // dropped in the next.
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
  LogCapture log;
  // Asking for a touch that isn't there gives back a cancelled one and logs an error, so callers
  // are expected to check touchCount first.
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(InputTest, AccelerometerIsZeroOnTheDesktop) {
  Frame();
  EXPECT_EQ(input.acceleration(), (Vector3{0, 0, 0}));
  input.Script().SetAcceleration({1.4f, 0, 0});
  // Read without a step in between: a scripted acceleration takes effect at once, unlike the
  // queued events above.
  EXPECT_EQ(input.acceleration().x, 1.4f);
}

TEST(InputMapTest, ProjectSectionReplacesDefaultsAndSkipsBadEntries) {
  LogCapture log;
  auto section = nlohmann::json::parse(R"({"axes": [
    {"name": "Steer", "type": "keys", "positive": "L", "negative": "J", "sensitivity": 10},
    {"name": "Broken", "type": "keys", "positive": "NoSuchKey"},
    {"name": "Throttle", "type": "gamepad", "axis": "TriggerRight", "dead": 0}
  ]})");
  auto map = InputMap::FromJson(section);
  ASSERT_TRUE(map.has_value());
  // Two of three entries survive: the unknown key costs only its own entry, and none of the
  // default bindings are mixed in.
  ASSERT_EQ(map->bindings.size(), 2u);
  EXPECT_EQ(map->bindings[0].positive, KeyCode::L);
  EXPECT_EQ(map->bindings[0].sensitivity, 10.0f);
  // The entry gives no gravity, so the default of 3 is filled in beside its own sensitivity of 10.
  EXPECT_EQ(map->bindings[0].gravity, 3.0f);
  // Entries are counted from zero, so this names the one called Broken.
  EXPECT_TRUE(log.Contains("entry 1"));
  // A section that is not an object gives no map at all, unlike a single bad entry.
  EXPECT_FALSE(InputMap::FromJson(nlohmann::json::parse("[1]")).has_value());
}

TEST(InputMapTest, ValuesOfTheWrongKindAreErrorsNamingFileAndField) {
  // A number where a name belongs used to abort the game with an uncaught JSON type error.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"name": "Steer", "type": 5})", "\"type\" must be a string"},
      {R"({"name": "Steer", "type": "gamepad", "axis": 3})", "\"axis\" must be a string"},
      {R"({"name": "Steer", "type": "mouse", "axis": ["X"]})", "\"axis\" must be a string"},
      {R"({"name": "Steer", "type": "keys", "gravity": "fast"})", "\"gravity\" must be a number"},
      {R"({"name": "Steer", "type": "keys", "invert": 1})", "\"invert\" must be true or false"},
  };
  // Each entry has one field of the wrong kind and is wrapped in an axes array of its own. The map
  // must still be returned, only without that binding, and exactly one error must name the source,
  // the entry and the field.
  for (const auto& [entry, message] : cases) {
    SCOPED_TRACE(entry);
    LogCapture log;
    auto map = InputMap::FromJson(nlohmann::json::parse(std::string(R"({"axes": [)") + entry + "]}"),
                                  "assets/project.json");
    ASSERT_TRUE(map.has_value());
    EXPECT_TRUE(map->bindings.empty());
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("assets/project.json: input map: axis entry 0 skipped: 'Steer'"));
    EXPECT_TRUE(log.Contains(message));
  }
}

// The axis and button names the game's input bindings read (keyboard, mouse and controller).
constexpr const char* kNamesTheGameReads[] = {
    "Vertical", "Horizontal", "Jump", "Mouse X", "Mouse Y", "RT", "LT", "LeftAnalogHorizontal",
    "LeftAnalogVertical", "Triggers", "RightAnalogHorizontal", "RightAnalogVertical", "A", "B", "Y", "Start",
    "Back", "LB", "RB", "RightAnalogueClick"};

TEST(InputMapTest, DefaultMapHasEveryNameTheGameReads) {
  const InputMap map = InputMap::Default();
  for (const char* name : kNamesTheGameReads) EXPECT_TRUE(map.Has(name)) << name;
}

TEST(InputMapTest, TheShippedProjectMapLoadsCleanlyWithEveryNameTheGameReads) {
  World world;
  Input& input = world.System<Input>();
  LogCapture log;
  input.LoadMapFromProjectFile(std::string(BUSGAME_SOURCE_DIR) + "/assets/project.json");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // Buttons such as "A" and "Start" are in the same list, so HasAxis has to find button bindings
  // as well.
  for (const char* name : kNamesTheGameReads) EXPECT_TRUE(input.HasAxis(name)) << name;
}

TEST(InputMapTest, AnEmptyInputSectionMeansTheDefaultBindings) {
  const std::string path = testing::TempDir() + "empty_input_project.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded below.
  std::ofstream(path) << R"({"input": {}})";
  World world;
  Input& input = world.System<Input>();
  // Replaces the starting bindings first, so that finding "Horizontal" afterwards shows that the
  // load put the defaults back.
  input.SetMap(InputMap{});
  LogCapture log;
  input.LoadMapFromProjectFile(path);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(input.HasAxis("Horizontal"));
}

}  // namespace
}  // namespace engine
