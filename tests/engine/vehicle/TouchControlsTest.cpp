/*
 * Checks the on-screen driving controls from both ends: pads are pressed or dragged directly, and
 * the result is read back through Read or ReadCarPlayerInput. Some tests build the overlay by hand
 * with CreateDefault; others let the input code or a player's car build it once the input system
 * reports a touch screen. World::Step runs the per-frame work, so the tests step the world before
 * they check visibility or the wheel's spring-back.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/Texture.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/CarPlayerInput.h"
#include "engine/vehicle/VehicleTouchControls.h"
#include "tests/support/BusRig.h"

namespace bustest {
namespace {

using namespace engine;

TEST(VehicleTouchControlsTest, EachMobileModeSteersItsOwnWay) {
  World world;
  VehicleTouchControls& touch = VehicleTouchControls::CreateDefault(world);
  // The button, the wheel and the tilt are all set at once to different values, so a mode that
  // read the wrong source would return the wrong number.
  touch.steerRightButton->pressed = true;
  touch.steeringWheel->wheelAngle = -60.0f;
  touch.gasPedal->pressed = true;
  const Vector3 tilt{0.25f, 0, 0};
  EXPECT_FLOAT_EQ(touch.Read(MobileControllerMode::TouchScreen, tilt).steer, 1.0f);
  // A tilt of 0.25 steers 0.5, twice the input. At that rate a tilt of 2 would give 4, so the next
  // line checks the cap at 1.
  EXPECT_FLOAT_EQ(touch.Read(MobileControllerMode::Gyro, tilt).steer, 0.5f);
  EXPECT_FLOAT_EQ(touch.Read(MobileControllerMode::Gyro, {2, 0, 0}).steer, 1.0f) << "full lock, no more";
  // Minus 60 degrees is half lock to the left, which on a linear scale puts full lock at 120
  // degrees.
  EXPECT_FLOAT_EQ(touch.Read(MobileControllerMode::SteeringWheel, tilt).steer, -0.5f);
  EXPECT_FLOAT_EQ(touch.Read(MobileControllerMode::Gyro, tilt).gas, 1.0f);
}

TEST(VehicleTouchControlsTest, ShowsTheSteeringControlsOfTheModeAndOnlyOnATouchScreenDrives) {
  World world;
  Input& input = world.System<Input>();
  world.System<VehicleSettings>().mobileControllerMode = MobileControllerMode::SteeringWheel;
  EXPECT_FLOAT_EQ(ReadCarPlayerInput(world).gas, 0.0f);
  EXPECT_EQ(world.FindObjectOfType<VehicleTouchControls>(), nullptr) << "no overlay on a desktop";

  input.set_touchSupported(true);
  // The result is dropped on purpose: with touch supported, the read itself builds the overlay
  // that is looked up next, with no step in between.
  ReadCarPlayerInput(world);
  VehicleTouchControls* touch = world.FindObjectOfType<VehicleTouchControls>();
  ASSERT_NE(touch, nullptr);
  world.Step(0.02f);
  EXPECT_TRUE(touch->steeringWheel->gameObject().activeSelf());
  EXPECT_FALSE(touch->steerLeftButton->gameObject().activeSelf());
  touch->brakePedal->pressed = true;
  EXPECT_FLOAT_EQ(ReadCarPlayerInput(world).brake, 1.0f);
  // The mode changes while the overlay is alive, so the same object has to swap its controls.
  world.System<VehicleSettings>().mobileControllerMode = MobileControllerMode::TouchScreen;
  world.Step(0.02f);
  EXPECT_FALSE(touch->steeringWheel->gameObject().activeSelf());
  EXPECT_TRUE(touch->steerLeftButton->gameObject().activeSelf());
}

// The pedals are there before the race hands over control, so a finger can wait on the gas
// through the countdown; a bus the AI drives builds none.
TEST(VehicleTouchControlsTest, APlayerDrivenCarShowsThePedalsFromItsFirstFrame) {
  World world;
  world.System<Input>().set_touchSupported(true);
  Ground(world);
  Bus rival(world, {10, 0.1f, 0}, 0.0f, "Rival");
  rival.car->externalController = true;
  rival.car->canControl = false;
  world.Step(0.02f);
  EXPECT_EQ(world.FindObjectOfType<VehicleTouchControls>(), nullptr);

  // This bus differs from the rival in leaving externalController at its default. canControl is
  // off for both, so the overlay cannot depend on it.
  Bus player(world, {0, 0.1f, 0}, 0.0f, "Player");
  player.car->canControl = false;
  world.Step(0.02f);
  EXPECT_NE(world.FindObjectOfType<VehicleTouchControls>(), nullptr);
}

TEST(VehicleTouchControlsTest, TheWheelFollowsTheDragAndSpringsBackOnRelease) {
  World world;
  world.System<VehicleSettings>().mobileControllerMode = MobileControllerMode::SteeringWheel;
  VehicleTouchControls& touch = VehicleTouchControls::CreateDefault(world);
  VehicleTouchPad& wheel = *touch.steeringWheel;
  world.Step(0.02f);
  // The points are taken from the laid-out rectangle, so the angles hold wherever the wheel sits
  // on screen.
  const Vector2 centre = wheel.GetComponent<RectTransform>()->screenRect().center();
  PointerEvent grab;
  grab.position = centre + Vector2{0, 100};  // twelve o'clock
  wheel.OnPointerDown(grab);
  PointerEvent drag;
  drag.position = centre + Vector2{100, 0};  // three o'clock: a quarter turn clockwise
  wheel.OnDrag(drag);
  EXPECT_NEAR(wheel.wheelAngle, 90.0f, 0.5f);
  const Image& picture = *wheel.GetComponent<Image>();
  EXPECT_LT(picture.color.r, 1.0f) << "a held pad looks held";
  EXPECT_EQ(picture.color.a, 1.0f);
  wheel.OnPointerUp(drag);
  EXPECT_EQ(picture.color, Color::white()) << "and looks itself again once let go";
  // Thirty steps make 0.6 seconds for the 90 degrees to unwind. The wheel has to land on zero, not
  // just come close to it.
  for (int i = 0; i < 30; ++i) world.Step(0.02f);
  EXPECT_FLOAT_EQ(wheel.wheelAngle, 0.0f);
}

// Each control shows a picture of what it does, its own one, drawn in its box's shape so that
// nothing on it is squashed.
TEST(VehicleTouchControlsTest, EachControlShowsItsOwnPictureInItsBoxShape) {
  World world;
  VehicleTouchControls& touch = VehicleTouchControls::CreateDefault(world);
  // A set of texture pointers: two pads sharing one texture would leave fewer than six entries.
  std::set<const Texture*> pictures;
  for (VehicleTouchPad* pad : {touch.gasPedal.get(), touch.brakePedal.get(), touch.handbrakeButton.get(),
                               touch.steerLeftButton.get(), touch.steerRightButton.get(), touch.steeringWheel.get()}) {
    SCOPED_TRACE(pad->gameObject().name());
    const Image* image = pad->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->sprite, nullptr);
    pictures.insert(image->sprite.get());
    const Vector2 box = pad->GetComponent<RectTransform>()->sizeDelta;
    // The casts keep the division in floating point; whole-number sizes would lose the fraction of
    // the ratio.
    EXPECT_NEAR(static_cast<float>(image->sprite->width()) / static_cast<float>(image->sprite->height()), box.x / box.y,
                0.02f);
  }
  EXPECT_EQ(pictures.size(), 6u);
}

}  // namespace
}  // namespace bustest
