/*
 * Places the player camera in one of three ways. While there is no target, OnUpdate looks for the
 * vehicle and takes its body and mounts; OnLateUpdate then runs the routine that cameraMode
 * selects. CycleCameraPositions keeps index and cameraMode in step. The chase routine reads its
 * height and heading back from the camera's own transform, so anything else that moves the
 * transform changes where the next frame starts. The mounted modes take their pose from the
 * selected mount.
 */
#include "camera/PlayerCamera.h"

#include <optional>

#include "camera/CameraManager.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "replay/ReplayManager.h"

namespace Kestrel {

using engine::Quaternion;
using engine::Vector3;
using engine::Mathf::Lerp;

namespace {

// Visits a parent before its children, and this order is the order in which the camera button
// steps through the mounts. An inactive object ends its whole branch.
void CollectMounts(engine::Transform& t, std::vector<engine::Ref<engine::Transform>>& out) {
  if (!t.gameObject().activeInHierarchy()) return;
  if (t.GetComponent<ChildCameraPosition>()) out.push_back(&t);
  for (std::size_t i = 0; i < t.childCount(); ++i) CollectMounts(t.GetChild(i), out);
}

}  // namespace

void PlayerCamera::OnStart() {
  index = -1;
  if (engine::Camera* camera = GetComponent<engine::Camera>()) camera->depth = -1;
}

void PlayerCamera::OnUpdate() {
  if (target) return;
  if (engine::SceneObject* player = world().FindWithTag("Player")) {
    target = &player->transform();
    rigid_ = player->GetComponent<engine::RigidBody>();
    // Needs target, so it comes after the assignment above.
    GetFixedCameraPositions();
  }
}

void PlayerCamera::OnLateUpdate() {
  if (!target) return;
  switch (cameraMode) {
    case CameraMode::Chase:
      ChaseCamera();
      break;
    case CameraMode::Fixed:
      FixedCamera();
      break;
    case CameraMode::FirstPerson:
      FirstPersonCamera();
      break;
  }
}

// With two mounts, index runs from -1 to 0, 1 and 2; the 2 is past the end and becomes -1 again,
// the chase view.
void PlayerCamera::SwitchCameras() {
  index += 1;
  CycleCameraPositions();
}

// Turns an index the caller has already stepped into a mode. With no mounts, index 0 is past the
// end at once, so the chase view stays. An index of -1 matches neither branch and leaves the mode
// alone.
void PlayerCamera::CycleCameraPositions() {
  // Signed on purpose: compared with the unsigned size(), an index of -1 would become a huge
  // number and count as past the end.
  const int mounts = static_cast<int>(fixedCamPosition_.size());
  if (index >= mounts) {
    cameraMode = CameraMode::Chase;
    index = -1;
    ReplayManager* replay = ReplayManager::instance.get();
    // In a playing replay the end of the round also hands over to the cinematic camera. Mode and
    // index are reset before that, so this camera resumes in chase view.
    if (replay && replay->replayState == ReplayManager::ReplayState::Playing) {
      if (CameraManager* cameras = CameraManager::instance.get()) cameras->ActivateCinematicCamera();
    }
  } else if (mounts > 0 && index >= 0) {
    const engine::Transform* mount = fixedCamPosition_[static_cast<std::size_t>(index)].get();
    const ChildCameraPosition* marker = mount ? mount->GetComponent<ChildCameraPosition>() : nullptr;
    cameraMode =
        marker && marker->mode == CameraMode::FirstPerson ? CameraMode::FirstPerson : CameraMode::Fixed;
  }
}

void PlayerCamera::GetFixedCameraPositions() {
  if (engine::Transform* t = target.get()) CollectMounts(*t, fixedCamPosition_);
}

// Null for the chase index, an index out of range or a mount that has gone, so both mounted modes
// test the result.
engine::Transform* PlayerCamera::Mount() const {
  if (index < 0 || index >= static_cast<int>(fixedCamPosition_.size())) return nullptr;
  return fixedCamPosition_[static_cast<std::size_t>(index)].get();
}

// Height, heading and distance each close a share of their gap per frame, the damping times dt: at
// rotationDamping 2.5 and dt 0.02 the heading closes 5 percent. OnLateUpdate has already checked
// target.
void PlayerCamera::ChaseCamera() {
  engine::Transform& t = transform();
  const engine::Transform& car = *target;
  const float dt = world().time().deltaTime();
  const float carHeading = car.eulerAngles().y;

  wantedHeight_ = car.position().y + height + rise_;
  currentHeight_ = t.position().y;
  currentRotationAngle_ = t.eulerAngles().y;
  // While a look flag is held, the angle stored near the end of the previous frame stands;
  // otherwise the camera swings back behind the vehicle.
  if (!lookLeft && !lookRight && !lookBack) wantedRotationAngle_ = carHeading;
  // Angles wrap: from 350 to 10 degrees the short way is 20 forward, where a plain Lerp would go
  // 340 back.
  currentRotationAngle_ =
      engine::Mathf::LerpAngle(currentRotationAngle_, wantedRotationAngle_, dt * rotationDamping);
  currentHeight_ = Lerp(currentHeight_, wantedHeight_, heightDamping * dt);

  const engine::RigidBody* body = rigid_.get();
  const Vector3 velocity = body ? body->velocity() : Vector3::zero();
  float wantedDistance = distance;
  // At 20 m/s the default settings add 1 m, so 5 m becomes 6 m.
  if (distanceBasedOnVelocity) wantedDistance += velocity.magnitude() * distanceMultiplier;
  currentDistance_ = Lerp(currentDistance_, wantedDistance, distanceZoomSpeed * dt);

  currentRotation_ = Quaternion::AngleAxis(currentRotationAngle_, Vector3::up());
  velocityDir = car.InverseTransformDirection(velocity);

  // Look requests take effect from the next frame; a later one overrides an earlier one.
  if (lookLeft) wantedRotationAngle_ = carHeading - 90.0f;
  if (lookRight) wantedRotationAngle_ = carHeading + 90.0f;
  if (lookBack) wantedRotationAngle_ = carHeading + 180.0f;

  const Vector3 carPosition = car.position();
  wantedPosition_ = Vector3{carPosition.x, currentHeight_, carPosition.z};
  // The rotation is pure yaw, so the distance is measured level and the height comes from
  // currentHeight_ alone.
  t.set_position(wantedPosition_ - currentRotation_ * Vector3::forward() * currentDistance_);
  t.LookAt(carPosition + Vector3::up() * lookAtHeight);

  // The lift takes effect through the height follow from the next frame: up at the height
  // damping rate, back down slowly once nothing is in the way.
  if (riseOverVehicles) {
    const bool blocked = VehicleInTheWay();
    // With dt 0.02, a blocked view lifts rise_ from 0 to 0.25 m in one frame, while a clear one
    // lowers 2.5 m by only 0.04 m.
    rise_ = Lerp(rise_, blocked ? riseHeight : 0.0f, dt * (blocked ? heightDamping : riseEaseBack));
  } else {
    rise_ = 0.0f;
  }
}

// Casts rays to the left, middle and right of the vehicle's lower back; one blocked ray is enough.
bool PlayerCamera::VehicleInTheWay() const {
  const engine::Transform& car = *target;
  // Seen from where the camera would be without the lift, so that the lift holds while the
  // vehicle is there instead of bobbing at the height where the view just clears.
  const Vector3 eye = transform().position() - Vector3::up() * rise_;
  engine::RaycastOptions options;
  options.triggers = engine::QueryTriggerInteraction::Ignore;
  // The followed vehicle must be left out, since its own body could stop the rays.
  options.ignoreObject = &car.gameObject();
  for (const float side : {-1.0f, 0.0f, 1.0f}) {
    const Vector3 point = car.position() - car.forward() * sightBack + car.up() * sightHeight +
                          car.right() * (side * sightSpread);
    const Vector3 line = point - eye;
    // The ray ends at the sight point, so nothing beyond it counts as in the way.
    options.maxDistance = line.magnitude();
    const std::optional<engine::RaycastHit> hit =
        engine::Physics::Raycast(world(), eye, line.normalized(), options);
    // Only another vehicle counts: the road on a crest or a kerb is not worth a jump of the view.
    if (hit && hit->rigidbody) return true;
  }
  return false;
}

// With no mount the camera stays where it was.
void PlayerCamera::FixedCamera() {
  if (const engine::Transform* mount = Mount())
    transform().SetPositionAndRotation(mount->position(), mount->rotation());
}

void PlayerCamera::FirstPersonCamera() {
  const float dt = world().time().deltaTime();
  if (allowOrbit) {
    // A full orbitX of 1 at the default speed turns 2 degrees in a 0.02 s frame.
    x_ += orbitX * xSpeed * dt;
    y_ -= orbitY * ySpeed * dt;
  }
  if (orbitX == 0.0f && orbitY == 0.0f) {
    autoSnapTimer_ += dt;
    // After one second without orbit input the view eases back to straight ahead, at dt 0.02 by 5
    // percent a frame. Any input restarts the wait, even while allowOrbit is off.
    if (autoSnapTimer_ >= 1.0f && autoSnapRotation) {
      x_ = Lerp(x_, 0.0f, dt * 2.5f);
      y_ = Lerp(y_, 0.0f, dt * 2.5f);
    }
  } else {
    autoSnapTimer_ = 0.0f;
  }
  // Limits come last, after input and easing, so the stored angles never carry an overshoot into
  // the next frame.
  y_ = ClampAngle(y_, yMinLimit, yMaxLimit);
  x_ = ClampAngle(x_, xMinLimit, xMaxLimit);
  if (const engine::Transform* mount = Mount())
    transform().SetPositionAndRotation(mount->position(),
                                       mount->rotation() * Quaternion::Euler(y_, x_, 0.0f));
}

// Takes off at most one full turn before limiting: 370 becomes 10, but 800 becomes 440 and ends at
// max.
float PlayerCamera::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return engine::Mathf::Clamp(angle, min, max);
}

}  // namespace Kestrel

// index is not registered, so callers going by name step the view with SwitchCameras, which moves
// it itself.
BUSGAME_REFLECT(Kestrel::PlayerCamera) {
  using Kestrel::PlayerCamera;
  type.Base<engine::Behaviour>()
      .Field("cameraMode", &PlayerCamera::cameraMode)
      .Field("target", &PlayerCamera::target)
      .Field("distance", &PlayerCamera::distance)
      .Field("height", &PlayerCamera::height)
      .Field("lookAtHeight", &PlayerCamera::lookAtHeight)
      .Field("heightDamping", &PlayerCamera::heightDamping)
      .Field("rotationDamping", &PlayerCamera::rotationDamping)
      .Field("distanceZoomSpeed", &PlayerCamera::distanceZoomSpeed)
      .Field("distanceMultiplier", &PlayerCamera::distanceMultiplier)
      .Field("distanceBasedOnVelocity", &PlayerCamera::distanceBasedOnVelocity)
      .Field("riseOverVehicles", &PlayerCamera::riseOverVehicles)
      .Field("sightBack", &PlayerCamera::sightBack)
      .Field("sightHeight", &PlayerCamera::sightHeight)
      .Field("sightSpread", &PlayerCamera::sightSpread)
      .Field("riseHeight", &PlayerCamera::riseHeight)
      .Field("riseEaseBack", &PlayerCamera::riseEaseBack)
      .Field("velocityDir", &PlayerCamera::velocityDir)
      .Field("lookLeft", &PlayerCamera::lookLeft)
      .Field("lookRight", &PlayerCamera::lookRight)
      .Field("lookBack", &PlayerCamera::lookBack)
      .Field("xSpeed", &PlayerCamera::xSpeed)
      .Field("ySpeed", &PlayerCamera::ySpeed)
      .Field("yMinLimit", &PlayerCamera::yMinLimit)
      .Field("yMaxLimit", &PlayerCamera::yMaxLimit)
      .Field("xMinLimit", &PlayerCamera::xMinLimit)
      .Field("xMaxLimit", &PlayerCamera::xMaxLimit)
      .Field("allowOrbit", &PlayerCamera::allowOrbit)
      .Field("autoSnapRotation", &PlayerCamera::autoSnapRotation)
      .Field("orbitX", &PlayerCamera::orbitX)
      .Field("orbitY", &PlayerCamera::orbitY)
      .Property("currentDistance", &PlayerCamera::currentDistance)
      .Property("rise", &PlayerCamera::rise)
      .Operation("SwitchCameras", &PlayerCamera::SwitchCameras)
      .Operation("CycleCameraPositions", &PlayerCamera::CycleCameraPositions);
}
