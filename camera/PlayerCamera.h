#pragma once
// The camera that follows the player's vehicle: a damped chase camera behind it, fixed mounts on
// it, or first-person mounts the player can look around from. The mounts are the vehicle's
// ChildCameraPosition children; the camera button steps chase, mount 1, ..., last mount, chase.
#include <vector>

#include "camera/ChildCameraPosition.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class RigidBody;
}

namespace Kestrel {

class PlayerCamera : public engine::Behaviour {
 public:
  CameraMode cameraMode = CameraMode::Chase;
  engine::Ref<engine::Transform> target;
  float distance = 5.0f;
  float height = 1.5f;
  float lookAtHeight = 0.5f;
  float heightDamping = 5.0f;
  float rotationDamping = 2.5f;
  float distanceZoomSpeed = 5.0f;
  float distanceMultiplier = 0.05f;
  bool distanceBasedOnVelocity = true;
  // A vehicle right behind the followed one must not hide it: when another vehicle comes between
  // the camera and the lower back of the followed one (sightBack behind its origin, sightHeight
  // above it, across sightSpread to each side), the chase camera rises by riseHeight, and eases
  // back down at riseEaseBack per second once the view is clear.
  bool riseOverVehicles = true;
  float sightBack = 2.0f;
  float sightHeight = 0.8f;
  float sightSpread = 1.0f;
  float riseHeight = 2.5f;
  float riseEaseBack = 0.8f;
  // The vehicle's velocity in its own axes (z = forward speed, m/s), from the last chase frame.
  engine::Vector3 velocityDir;
  bool lookLeft = false;
  bool lookRight = false;
  bool lookBack = false;
  float xSpeed = 100.0f;
  float ySpeed = 100.0f;
  float yMinLimit = -20.0f;
  float yMaxLimit = 30.0f;
  float xMinLimit = -60.0f;
  float xMaxLimit = 60.0f;
  bool allowOrbit = true;
  bool autoSnapRotation = true;
  float orbitX = 0.0f;
  float orbitY = 0.0f;
  // Selected mount; -1 is the chase camera. Callers step it, then call CycleCameraPositions.
  int index = -1;

  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

  void SwitchCameras();
  void CycleCameraPositions();

  float currentDistance() const { return currentDistance_; }
  float rise() const { return rise_; }
  float firstPersonYaw() const { return x_; }
  float firstPersonPitch() const { return y_; }
  const std::vector<engine::Ref<engine::Transform>>& fixedCamPosition() const { return fixedCamPosition_; }

  static float ClampAngle(float angle, float min, float max);

 private:
  void GetFixedCameraPositions();
  void ChaseCamera();
  void FixedCamera();
  void FirstPersonCamera();
  bool VehicleInTheWay() const;
  engine::Transform* Mount() const;

  engine::Ref<engine::RigidBody> rigid_;
  float currentDistance_ = 0;
  float wantedRotationAngle_ = 0;
  float wantedHeight_ = 0;
  float currentRotationAngle_ = 45;
  float currentHeight_ = 0;
  float rise_ = 0;  // metres the chase height is lifted over a vehicle in the way
  engine::Quaternion currentRotation_{0, 0, 0, 0};
  engine::Vector3 wantedPosition_;
  float x_ = 0;
  float y_ = 0;
  float autoSnapTimer_ = 0;
  std::vector<engine::Ref<engine::Transform>> fixedCamPosition_;
};

}  // namespace Kestrel
