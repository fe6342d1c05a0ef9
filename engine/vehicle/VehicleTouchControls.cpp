/*
 * Turns touches into gas, brake, handbrake and steering values. Pointer events change a pad's
 * pressed flag, tint and wheel angle; the overlay's Read polls those and changes nothing itself.
 * Each update shows only the steering pads that fit the world's current mode, while the pedals and
 * handbrake are left alone. When the world has no overlay, Find builds one with all six pads under
 * a single canvas object.
 */
#include "engine/vehicle/VehicleTouchControls.h"

#include <cmath>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Texture.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// ---------------------------------------------------------------- pads

void VehicleTouchPad::OnUpdate() {
  // Unscaled time lets the wheel recentre even while game time is slowed or stopped. At 360
  // degrees per second, a wheel let go at 120 is back at 0 in a third of a second.
  if (!pressed && wheelAngle != 0)
    wheelAngle = Mathf::MoveTowards(wheelAngle, 0.0f, returnSpeed * world().time().unscaledDeltaTime());
  // Negated because wheelAngle counts clockwise as positive.
  transform().set_localEulerAngles({0, 0, -wheelAngle});
}

// Taking x before y in atan2 puts zero at the top: a point straight right of the centre gives 90,
// straight left -90. Without a RectTransform the angle is measured round the screen point (0, 0).
float VehicleTouchPad::AngleOf(Vector2 screenPoint) const {
  Vector2 centre{0, 0};
  if (const auto* rect = GetComponent<RectTransform>()) centre = rect->screenRect().center();
  // Clockwise from straight up, in degrees.
  return std::atan2(screenPoint.x - centre.x, screenPoint.y - centre.y) * Mathf::Rad2Deg;
}

// The resting colour is saved only on the change to held. The early return matters: a second press
// would otherwise save the darkened colour as the resting one.
void VehicleTouchPad::ShowPressed(bool held) {
  if (held == tinted_) return;
  Image* image = GetComponent<Image>();
  if (!image) return;
  if (held) restColor_ = image->color;
  image->color = held ? restColor_ * pressedTint : restColor_;
  tinted_ = held;
}

void VehicleTouchPad::OnPointerDown(const PointerEvent& event) {
  pressed = true;
  ShowPressed(true);
  // Finger and wheel angles are both noted at the grab, so the wheel turns by how far the finger
  // moves and does not jump to it. A wheel still on its way back is caught where it is.
  grabAngle_ = AngleOf(event.position);
  grabWheel_ = wheelAngle;
}

void VehicleTouchPad::OnPointerUp(const PointerEvent&) {
  pressed = false;
  ShowPressed(false);
}

void VehicleTouchPad::OnDrag(const PointerEvent& event) {
  // DeltaAngle takes the short way round, so a finger passing the bottom from 170 to -170 counts
  // as +20, not -340. A wheel grabbed at 110 then reaches 130 and is held at 120.
  wheelAngle = Mathf::Clamp(grabWheel_ + Mathf::DeltaAngle(grabAngle_, AngleOf(event.position)),
                            -maxWheelAngle, maxWheelAngle);
}

// ---------------------------------------------------------------- overlay

namespace {

// A pad hidden or disabled under a finger may still have pressed set; the active check makes it
// count as released.
bool Held(const Ref<VehicleTouchPad>& pad) {
  return pad && pad->isActiveAndEnabled() && pad->pressed;
}

// Calls SetActive only on a real change, as this runs on every update; an empty reference is
// skipped.
void ShowPad(const Ref<VehicleTouchPad>& pad, bool show) {
  if (pad && pad->gameObject().activeSelf() != show) pad->gameObject().SetActive(show);
}

}  // namespace

void VehicleTouchControls::OnUpdate() {
  const MobileControllerMode mode = world().System<VehicleSettings>().mobileControllerMode;
  ShowPad(steerLeftButton, mode == MobileControllerMode::TouchScreen);
  ShowPad(steerRightButton, mode == MobileControllerMode::TouchScreen);
  ShowPad(steeringWheel, mode == MobileControllerMode::SteeringWheel);
}

// Pedals and handbrake are all or nothing in every mode; only steering depends on the mode.
CarDriverInputs VehicleTouchControls::Read(MobileControllerMode mode, const Vector3& acceleration) const {
  CarDriverInputs in;
  in.gas = Held(gasPedal) ? 1.0f : 0.0f;
  in.brake = Held(brakePedal) ? 1.0f : 0.0f;
  in.handbrake = Held(handbrakeButton) ? 1.0f : 0.0f;
  switch (mode) {
    case MobileControllerMode::TouchScreen:
      // Both arrows held cancel out to 0.
      in.steer = (Held(steerRightButton) ? 1.0f : 0.0f) - (Held(steerLeftButton) ? 1.0f : 0.0f);
      break;
    case MobileControllerMode::Gyro:
      // With the default 0.5, an acceleration.x of 0.25 gives half lock. A limit of zero or less
      // means no steering, which also avoids dividing by zero.
      in.steer = tiltForFullLock > 0 ? Mathf::Clamp(acceleration.x / tiltForFullLock, -1.0f, 1.0f) : 0.0f;
      break;
    case MobileControllerMode::SteeringWheel:
      // Does not ask whether the wheel is held, so steering eases off with the wheel as it
      // returns: 60 of 120 degrees is still 0.5.
      if (steeringWheel && steeringWheel->maxWheelAngle > 0)
        in.steer = Mathf::Clamp(steeringWheel->wheelAngle / steeringWheel->maxWheelAngle, -1.0f, 1.0f);
      break;
  }
  return in;
}

VehicleTouchControls* VehicleTouchControls::Find(World& world) {
  if (auto* found = world.FindObjectOfType<VehicleTouchControls>()) return found;
  return &CreateDefault(world);
}

namespace {

// A pad shows its picture (textures/touch_*, white on a see-through plate) as it is; without one,
// a plain box of `fallback` marks where it is.
VehicleTouchPad& MakePad(World& world, Transform& parent, const char* name, Vector2 anchor, Vector2 position,
                         Vector2 size, const char* picture, Color fallback) {
  SceneObject& o = world.CreateObject(name, &parent);
  auto& rect = o.AddComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  auto& image = o.AddComponent<Image>();
  image.sprite = world.System<AssetDatabase>().TryLoad<Texture>(std::string("textures/") + picture);
  image.color = image.sprite ? Color::white() : fallback;
  return o.AddComponent<VehicleTouchPad>();
}

}  // namespace

VehicleTouchControls& VehicleTouchControls::CreateDefault(World& world) {
  SceneObject& root = world.CreateObject("VehicleTouchControls");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().sortingOrder = 10;
  auto& controls = root.AddComponent<VehicleTouchControls>();
  Transform& t = root.transform();
  const Color pedal{0.1f, 0.1f, 0.12f, 0.55f};
  const Color accent{1.0f, 0.62f, 0.1f, 0.6f};
  // The pedals sit left of the race HUD's speedometer in the bottom right corner, so that
  // neither hides the other.
  controls.gasPedal = &MakePad(world, t, "Gas", {1, 0}, {-520, 170}, {170, 250}, "touch_gas", accent);
  controls.brakePedal = &MakePad(world, t, "Brake", {1, 0}, {-720, 140}, {170, 190}, "touch_brake", pedal);
  controls.handbrakeButton =
      &MakePad(world, t, "Handbrake", {1, 0}, {-720, 320}, {140, 110}, "touch_handbrake", pedal);
  controls.steerLeftButton =
      &MakePad(world, t, "SteerLeft", {0, 0}, {140, 150}, {200, 200}, "touch_steer_left", pedal);
  controls.steerRightButton =
      &MakePad(world, t, "SteerRight", {0, 0}, {370, 150}, {200, 200}, "touch_steer_right", pedal);
  // Shares the bottom left corner with the two arrows; OnUpdate never leaves both kinds showing.
  controls.steeringWheel =
      &MakePad(world, t, "SteeringWheel", {0, 0}, {260, 230}, {340, 340}, "touch_wheel", pedal);
  return controls;
}

}  // namespace engine

// Only the tuning values are registered; pressed and wheelAngle are run-time state.
BUSGAME_REFLECT(engine::VehicleTouchPad) {
  using engine::VehicleTouchPad;
  type.Base<engine::Behaviour>()
      .Field("maxWheelAngle", &VehicleTouchPad::maxWheelAngle)
      .Field("returnSpeed", &VehicleTouchPad::returnSpeed)
      .Field("pressedTint", &VehicleTouchPad::pressedTint);
}

BUSGAME_REFLECT(engine::VehicleTouchControls) {
  using engine::VehicleTouchControls;
  type.Base<engine::Behaviour>()
      .Field("gasPedal", &VehicleTouchControls::gasPedal)
      .Field("brakePedal", &VehicleTouchControls::brakePedal)
      .Field("handbrakeButton", &VehicleTouchControls::handbrakeButton)
      .Field("steerLeftButton", &VehicleTouchControls::steerLeftButton)
      .Field("steerRightButton", &VehicleTouchControls::steerRightButton)
      .Field("steeringWheel", &VehicleTouchControls::steeringWheel)
      .Field("tiltForFullLock", &VehicleTouchControls::tiltForFullLock);
}
