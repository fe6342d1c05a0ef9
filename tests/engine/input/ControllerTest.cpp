// Game controllers end to end: SDL's controller events, through the SDL backend, read by the
// names the game binds in assets/project.json. A virtual pad from SDL stands in for a real one.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/SdlControllerMap.h"

namespace engine {
namespace {

// The axes the kit's controller auto-detection looks at: all must read exactly 0 at rest.
constexpr const char* kDetectionAxes[] = {"LeftAnalogHorizontal", "LeftAnalogVertical", "Triggers",
                                          "RightAnalogHorizontal", "RightAnalogVertical"};

// Each test attaches a pad and pumps once, so that the backend has seen the new device, before it
// sets any button or axis. From then on a change made on the virtual pad becomes readable through
// input only after another Pump.
class ControllerTest : public ::testing::Test {
 protected:
  // Zero would be the middle of a trigger's raw travel and would read as half pressed.
  static constexpr Sint16 kTriggerReleased = -32768;

  void SetUp() override {
    input.LoadMapFromProjectFile(std::string(BUSGAME_SOURCE_DIR) + "/assets/project.json");
    // The window hands SDL events over; the first one brings up the controller backend.
    SDL_Event hello{};
    hello.type = SDL_USEREVENT;
    input.HandleSdlEvent(hello);
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without the
    // controller subsystem.
    ASSERT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
  }
  // Also runs after a failed test, hence the checks: it gives back whatever AttachPad got as far
  // as creating, the handle first and then the device.
  void TearDown() override {
    if (pad_) SDL_GameControllerClose(pad_);
    if (virtualIndex_ >= 0) SDL_JoystickDetachVirtual(virtualIndex_);
  }
  // The order matters: the update turns the virtual pad's state into SDL events, the loop hands
  // them to input, and the step makes them this frame's state. Stepping first would show each
  // change a frame late.
  void Pump() {
    SDL_GameControllerUpdate();
    SDL_Event event;
    while (SDL_PollEvent(&event)) input.HandleSdlEvent(event);
    world.Step(0.02f);
  }
  SDL_Joystick* AttachPad() {
    // The device has as many axes and buttons as SDL's controller enums, and no hats, so the tests
    // can pass those enum values directly as joystick axis and button indices.
    virtualIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
    if (virtualIndex_ < 0) return nullptr;
    // Our own handle drives the virtual device; the backend opens its own on the added event.
    pad_ = SDL_GameControllerOpen(virtualIndex_);
    // virtualIndex_ stays set here, so TearDown still detaches the device.
    if (!pad_) return nullptr;
    // This pointer belongs to the controller handle: it is not closed separately and must not be
    // used after pad_ is closed.
    SDL_Joystick* pad = SDL_GameControllerGetJoystick(pad_);
    // A virtual trigger rests at the bottom of its raw range, as a real one does.
    for (auto trigger : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
      SDL_JoystickSetVirtualAxis(pad, trigger, kTriggerReleased);
    return pad;
  }

  World world;
  Input& input = world.System<Input>();
  int virtualIndex_ = -1;
  SDL_GameController* pad_ = nullptr;
};

TEST_F(ControllerTest, WithoutAControllerNothingFailsAndEveryPadInputReadsZero) {
  LogCapture log;
  for (int i = 0; i < 3; ++i) Pump();
  EXPECT_FALSE(input.gamepadConnected());
  for (const char* axis : kDetectionAxes) EXPECT_EQ(input.GetAxis(axis), 0.0f) << axis;
  for (const char* axis : {"RT", "LT"}) EXPECT_EQ(input.GetAxis(axis), 0.0f) << axis;
  for (int b = 0; b < kJoystickButtonCount; ++b) EXPECT_FALSE(input.GetKey(Joystick1Button(b))) << b;
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(ControllerTest, PadButtonsReachTheirNamesInTheProjectMap) {
  SDL_Joystick* pad = AttachPad();
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  Pump();
  ASSERT_TRUE(input.gamepadConnected());
  struct Case {
    SDL_GameControllerButton button;
    const char* name;
    // The engine's numbering differs from SDL's: Back is 6 here but 4 in SDL, and the left
    // shoulder is 4 here but 9 in SDL.
    int joystickButton;
  } cases[] = {{SDL_CONTROLLER_BUTTON_A, "A", 0},
               {SDL_CONTROLLER_BUTTON_B, "B", 1},
               {SDL_CONTROLLER_BUTTON_X, "X", 2},
               {SDL_CONTROLLER_BUTTON_Y, "Y", 3},
               {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "LB", 4},
               {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "RB", 5},
               {SDL_CONTROLLER_BUTTON_BACK, "Back", 6},
               {SDL_CONTROLLER_BUTTON_START, "Start", 7},
               {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "RightAnalogueClick", 9}};
  for (const auto& c : cases) {
    SDL_JoystickSetVirtualButton(pad, c.button, 1);
    Pump();
    EXPECT_TRUE(input.GetButtonDown(c.name)) << c.name;
    EXPECT_TRUE(input.GetKey(Joystick1Button(c.joystickButton))) << c.name;
    EXPECT_TRUE(input.anyKeyDown()) << c.name;
    // Each button goes up again before the next case, so anyKeyDown there can only come from that
    // case's own button.
    SDL_JoystickSetVirtualButton(pad, c.button, 0);
    Pump();
    EXPECT_TRUE(input.GetButtonUp(c.name)) << c.name;
    EXPECT_FALSE(input.GetButton(c.name)) << c.name;
  }
}

TEST_F(ControllerTest, SticksAndTriggersReachTheirNamesWithUpPositive) {
  SDL_Joystick* pad = AttachPad();
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  Pump();
  struct Case {
    SDL_GameControllerAxis axis;
    Sint16 raw;
    const char* name;
    float expected;
  } cases[] = {{SDL_CONTROLLER_AXIS_LEFTX, -32768, "LeftAnalogHorizontal", -1.0f},
               {SDL_CONTROLLER_AXIS_LEFTX, 32767, "Horizontal", 1.0f},
               {SDL_CONTROLLER_AXIS_LEFTY, -32768, "LeftAnalogVertical", 1.0f},  // pushed up
               {SDL_CONTROLLER_AXIS_RIGHTX, 32767, "RightAnalogHorizontal", 1.0f},
               {SDL_CONTROLLER_AXIS_RIGHTY, 32767, "RightAnalogVertical", -1.0f},
               {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "RT", 1.0f},
               {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "Triggers", 1.0f},
               {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, "LT", 1.0f},
               {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, "Triggers", -1.0f},
               {SDL_CONTROLLER_AXIS_LEFTX, 3000, "LeftAnalogHorizontal", 0.0f}};  // dead zone: exactly 0
  // SDL counts a stick pushed down as positive, so the vertical rows expect the opposite sign.
  // Triggers joins both triggers in one axis, right positive and left negative. The last row is
  // about 0.09 of full travel (3000 / 32767).
  for (const auto& c : cases) {
    SDL_JoystickSetVirtualAxis(pad, c.axis, c.raw);
    Pump();
    EXPECT_NEAR(input.GetAxis(c.name), c.expected, 1e-4f) << c.name << " " << c.raw;
    const bool trigger =
        c.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || c.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // Sticks rest at the centre and triggers at the bottom. A trigger left pressed would disturb
    // later rows, because Triggers reads both of them.
    SDL_JoystickSetVirtualAxis(pad, c.axis, trigger ? kTriggerReleased : 0);
    Pump();
    EXPECT_EQ(input.GetAxis(c.name), 0.0f) << c.name;
  }
}

TEST_F(ControllerTest, UnpluggingThePadReleasesEverything) {
  SDL_Joystick* pad = AttachPad();
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  Pump();
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Pump();
  ASSERT_TRUE(input.GetButton("A"));
  SDL_GameControllerClose(pad_);
  // Clearing the handle, and the index below, keeps TearDown from closing and detaching a second
  // time.
  pad_ = nullptr;
  SDL_JoystickDetachVirtual(virtualIndex_);
  virtualIndex_ = -1;
  Pump();
  Pump();
  // The test never lets go of the button or trigger itself, so these readings show that removing
  // the pad is enough to release them.
  EXPECT_FALSE(input.gamepadConnected());
  EXPECT_FALSE(input.GetButton("A"));
  EXPECT_EQ(input.GetAxis("RT"), 0.0f);
}

TEST(SdlControllerMapTest, ButtonsAndAxesOutsideTheLayoutAreIgnored) {
  EXPECT_FALSE(GamepadButtonFromSdl(SDL_CONTROLLER_BUTTON_MISC1).has_value());
  EXPECT_FALSE(GamepadAxisFromSdl(SDL_CONTROLLER_AXIS_MAX, 100).has_value());
  // SDL reports controller triggers from 0 to 32767, so a negative raw value must come out as 0
  // and not as a negative axis.
  EXPECT_EQ(GamepadAxisFromSdl(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768)->value, 0.0f);
}

}  // namespace
}  // namespace engine
