/*
 * Feeds scripted keys, axes, tilt and on-screen buttons to PlayerControl and reads what arrives at
 * the Car_Controller and the PlayerCamera. Tests that use the fixture's player first put stored
 * preferences and panels in place, then call Build, which creates the objects and runs the first
 * frame. After that they change the script, step the world and check the outputs. One test leaves
 * Build out to see the control without an InputManager, and another covers the UIButton ramp by
 * itself.
 */
#include <gtest/gtest.h>

#include "camera/PlayerCamera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "vehicles/Car_Controller.h"
#include "vehicles/InputManager.h"
#include "vehicles/MobileControlManager.h"
#include "vehicles/PlayerControl.h"
#include "vehicles/UIButton.h"

namespace drivertest {
namespace {

using namespace engine;
using Kestrel::Car_Controller;
using Kestrel::InputManager;
using Kestrel::MobileControlManager;
using Kestrel::PlayerCamera;
using Kestrel::PlayerControl;
using Kestrel::UIButton;

// Nothing is created until a test calls Build, so that preferences and mobile panels can be set up
// before the player's first frame.
class PlayerControlTest : public ::testing::Test {
 protected:
  // The InputManager has to exist before the world steps, since a PlayerControl that finds none
  // switches itself off. The input type is set after the component is added but before that step,
  // so the first frame already runs with it.
  void Build(PlayerControl::InputTypes type = PlayerControl::InputTypes::Desktop) {
    world.CreateObject("InputManager").AddComponent<InputManager>();
    camera = &world.CreateObject("PlayerCamera").AddComponent<PlayerCamera>();
    SceneObject& player = world.CreateObject("Player");
    car = &player.AddComponent<Car_Controller>();
    control = &player.AddComponent<PlayerControl>();
    control->inputType = type;
    world.Step(0.02f);
  }
  InputScript& script() { return world.System<Input>().Script(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(0.02f);
  }
  // The button belongs to the given parent, and that decides whether it is active: a control under
  // an inactive panel is not bound.
  UIButton& OnScreen(SceneObject& parent, UIButton::ButtonAction action, const char* name) {
    SceneObject& o = world.CreateObject(name, &parent.transform());
    o.AddComponent<engine::Button>();
    auto& b = o.AddComponent<UIButton>();
    b.buttonAction = action;
    return b;
  }

  // Declared before the world, so the capture is already running when the world is built and is
  // destroyed only after it.
  LogCapture log;
  World world;
  // These three stay null until Build has run; a test without Build must not use them.
  PlayerCamera* camera = nullptr;
  Car_Controller* car = nullptr;
  PlayerControl* control = nullptr;
};

// One signed axis serves both pedals: 0.5 becomes half throttle with no brake, -1 becomes full
// brake with no throttle, and 0 releases both.
TEST_F(PlayerControlTest, KeyboardVerticalSplitsIntoMotorAndBrake) {
  Build();
  struct Case {
    float vertical, motor, brake;
  };
  for (const Case& c : {Case{-1, 0, 1}, Case{0.5f, 0.5f, 0}, Case{0, 0, 0}}) {
    script().SetAxis("Vertical", c.vertical);
    Frames(2);
    EXPECT_FLOAT_EQ(car->motorInput, c.motor) << c.vertical;
    EXPECT_FLOAT_EQ(car->brakeInput, c.brake) << c.vertical;
  }
}

// A stored lower-case "true" does not switch the option on, so the test sets the flag by hand. The
// car then gets full throttle with no axis input, until an axis of -0.3 takes the throttle to 0
// and applies 0.3 brake.
TEST_F(PlayerControlTest, AutoAccelerationNeedsExactlyTrueAndBrakingStillWins) {
  world.System<engine::Prefs>().store().SetString("AutoAcceleration", "true");
  Build();
  EXPECT_FALSE(control->autoAcceleration) << "case-sensitive";
  control->autoAcceleration = true;
  Frames(1);
  EXPECT_FLOAT_EQ(car->motorInput, 1.0f);
  script().SetAxis("Vertical", -0.3f);
  Frames(2);
  EXPECT_FLOAT_EQ(car->motorInput, 0.0f);
  EXPECT_FLOAT_EQ(car->brakeInput, 0.3f);
}

TEST_F(PlayerControlTest, LookBackFromBothLookKeysOrFromDrivingBackwards) {
  Build();
  script().KeyDown(KeyCode::Q);
  script().KeyDown(KeyCode::E);
  Frames(1);
  EXPECT_TRUE(camera->lookLeft);
  EXPECT_TRUE(camera->lookRight);
  EXPECT_TRUE(camera->lookBack);
  script().KeyUp(KeyCode::Q);
  script().KeyUp(KeyCode::E);
  // Both look keys are up by now, so only the velocity can cause the look back. The limit includes
  // -2 itself: -2 turns the view and -1.9 does not.
  camera->velocityDir = {0, 0, -2};
  Frames(1);
  EXPECT_FALSE(camera->lookLeft);
  EXPECT_TRUE(camera->lookBack);
  camera->velocityDir = {0, 0, -1.9f};
  Frames(1);
  EXPECT_FALSE(camera->lookBack);
  control->set_enabled(false);
  // No frame runs between disabling the control and this check, so the flags are read just as the
  // call left them.
  EXPECT_FALSE(camera->lookBack || camera->lookLeft || camera->lookRight);
}

TEST_F(PlayerControlTest, AutoDetectSwitchesToTheControllerAndBackToTheKeyboard) {
  Build();
  script().SetAxis("LeftAnalogHorizontal", 0.6f);
  Frames(2);
  EXPECT_EQ(control->inputController, PlayerControl::InputController::XboxController);
  EXPECT_TRUE(log.Contains("Switched to Controller input"));
  // Letting go of the stick is not enough to leave controller input. The switch back needs a key
  // press, so a player who merely centres the stick keeps the controller.
  script().ReleaseAxis("LeftAnalogHorizontal");
  Frames(2);
  EXPECT_EQ(control->inputController, PlayerControl::InputController::XboxController) << "no key yet";
  script().KeyTap(KeyCode::K);
  Frames(2);
  EXPECT_EQ(control->inputController, PlayerControl::InputController::Keyboard);
  EXPECT_TRUE(log.Contains("Switched to Keyboard input"));
}

// Skips Build because Build would create the InputManager whose absence is tested. The message
// must appear exactly once.
TEST_F(PlayerControlTest, WithoutAnInputManagerItLogsAndStaysOff) {
  SceneObject& player = world.CreateObject("Player");
  player.AddComponent<Car_Controller>();
  auto& lonely = player.AddComponent<PlayerControl>();
  world.Step(0.02f);
  EXPECT_FALSE(lonely.enabled());
  EXPECT_EQ(log.CountContaining("No Input Manager Found!"), 1);
}

// The value moves by 1.5 per second of game time. 15 frames of 0.02 s are 0.3 s, giving 0.45; 30
// more would reach 1.35 but stop at 1; after release another 0.3 s leaves 0.55. With the time
// scale at 0 a step does not move it.
TEST(UIButtonTest, RampsUpWhilePressedAndDownAfterwards) {
  World world;
  auto& button = world.CreateObject("Gas").AddComponent<UIButton>();
  button.OnPointerDown({});
  for (int i = 0; i < 15; ++i) world.Step(0.02f);
  EXPECT_NEAR(button.inputValue, 0.45f, 1e-4f);
  for (int i = 0; i < 30; ++i) world.Step(0.02f);
  EXPECT_FLOAT_EQ(button.inputValue, 1.0f);
  button.OnPointerUp({});
  for (int i = 0; i < 15; ++i) world.Step(0.02f);
  EXPECT_NEAR(button.inputValue, 0.55f, 1e-4f);
  world.time().set_timeScale(0);
  world.Step(0.02f);
  EXPECT_NEAR(button.inputValue, 0.55f, 1e-4f) << "paused: frozen";
}

TEST_F(PlayerControlTest, MobileLayoutBindsActiveControlsAndShowsTheStoredPanel) {
  // The stored type must be written before Build, because the panels are chosen and the controls
  // bound in the frames that follow.
  world.System<engine::Prefs>().store().SetString("MobileControlType", "Touch");
  SceneObject& canvas = world.CreateObject("Controls");
  auto& manager = canvas.AddComponent<MobileControlManager>();
  SceneObject& touch = world.CreateObject("TouchPanel", &canvas.transform());
  SceneObject& tilt = world.CreateObject("TiltPanel", &canvas.transform());
  manager.touchPanel = &touch;
  manager.tiltPanel = &tilt;
  UIButton& gas = OnScreen(canvas, UIButton::ButtonAction::Accelerate, "Gas");
  UIButton& brake = OnScreen(canvas, UIButton::ButtonAction::Brake, "Brake");
  UIButton& left = OnScreen(touch, UIButton::ButtonAction::SteerLeft, "Left");
  UIButton& right = OnScreen(touch, UIButton::ButtonAction::SteerRight, "Right");
  // The gas and brake sit directly on the canvas and the steering buttons on the active touch
  // panel, so the search for controls has to go through nested children. Only the nitro button has
  // an inactive parent.
  tilt.SetActive(false);
  SceneObject& hidden = world.CreateObject("Hidden", &canvas.transform());
  OnScreen(hidden, UIButton::ButtonAction::Nitro, "Nitro");
  hidden.SetActive(false);
  Build(PlayerControl::InputTypes::Mobile);
  world.Step(0.02f);

  const Kestrel::MobileInput& bound = InputManager::instance->mobileInput;
  EXPECT_EQ(bound.accelerate.get(), &gas);
  EXPECT_EQ(bound.brake.get(), &brake);
  EXPECT_EQ(bound.steerLeft.get(), &left);
  EXPECT_EQ(bound.steerRight.get(), &right);
  EXPECT_FALSE(bound.nitro) << "a control in an inactive panel stays unbound";
  EXPECT_EQ(control->mobileSteerType, PlayerControl::MobileSteerType::TouchSteer);
  EXPECT_TRUE(touch.activeSelf());
  EXPECT_FALSE(tilt.activeSelf());

  right.inputValue = 0.75f;
  left.inputValue = 0.25f;
  gas.inputValue = 0.5f;
  // The update is called directly rather than through a world step. No button is pressed, so a
  // step would let each value sink by 0.03 and the gas would no longer read exactly 0.5. Steering
  // is right minus left: 0.75 - 0.25 = 0.5.
  control->OnUpdate();
  EXPECT_FLOAT_EQ(car->steerInput, 0.5f);
  EXPECT_FLOAT_EQ(car->motorInput, 0.5f);

  control->mobileSteerType = PlayerControl::MobileSteerType::TiltToSteer;
  script().SetAcceleration({1.7f, 0, 0});
  // This step lets the scripted tilt through the input system before the control is updated again.
  world.Step(0.02f);
  control->OnUpdate();
  EXPECT_FLOAT_EQ(car->steerInput, 1.7f) << "tilt is passed on unclamped";
}

// Both panels start active, so hiding either of them for an unrecognised type would fail the test.
TEST_F(PlayerControlTest, AnUnknownMobileControlTypeLeavesThePanelsAsPlaced) {
  world.System<engine::Prefs>().store().SetString("MobileControlType", "Steering");
  SceneObject& canvas = world.CreateObject("Controls");
  auto& manager = canvas.AddComponent<MobileControlManager>();
  SceneObject& touch = world.CreateObject("TouchPanel", &canvas.transform());
  SceneObject& tilt = world.CreateObject("TiltPanel", &canvas.transform());
  manager.touchPanel = &touch;
  manager.tiltPanel = &tilt;
  Build(PlayerControl::InputTypes::Mobile);
  EXPECT_TRUE(touch.activeSelf());
  EXPECT_TRUE(tilt.activeSelf());
  EXPECT_EQ(control->mobileSteerType, PlayerControl::MobileSteerType::TiltToSteer);
}

}  // namespace
}  // namespace drivertest
