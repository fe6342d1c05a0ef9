#pragma once
// Poses the rider (or driver) of a kit vehicle. The figure is a small hierarchy of bones under a
// child named "Hips" (spine, head, arms, hands with fingers, legs, feet), posed at rest by the
// level data; there is no animation. Every frame the rider is pinned to its seat and its look
// target slides sideways with the steering; after the frame's updates the bones go back to rest
// and the IK pass bends them: the head looks at the target, the hands reach their grips and the
// feet their pegs. Then the fingers take the pose of two reference hands (curled round a grip).
#include <optional>
#include <string_view>
#include <vector>

#include "engine/anim/BoneMap.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class CarController;
}

namespace Kestrel {

class Car_Controller;
class Motorbike_Controller;

class IKRacer : public engine::Behaviour {
 public:
  // The bones the rig looks for under "Hips".
  static constexpr const char* kHips = "Hips";
  static constexpr const char* kHead = "Head";
  static constexpr const char* kLeftUpperArm = "LeftUpperArm";
  static constexpr const char* kLeftLowerArm = "LeftLowerArm";
  static constexpr const char* kLeftHand = "LeftHand";
  static constexpr const char* kRightUpperArm = "RightUpperArm";
  static constexpr const char* kRightLowerArm = "RightLowerArm";
  static constexpr const char* kRightHand = "RightHand";
  static constexpr const char* kLeftUpperLeg = "LeftUpperLeg";
  static constexpr const char* kLeftLowerLeg = "LeftLowerLeg";
  static constexpr const char* kLeftFoot = "LeftFoot";
  static constexpr const char* kRightUpperLeg = "RightUpperLeg";
  static constexpr const char* kRightLowerLeg = "RightLowerLeg";
  static constexpr const char* kRightFoot = "RightFoot";

  bool enableIK = true;
  engine::Ref<engine::Transform> rightHandTarget, leftHandTarget;
  engine::Ref<engine::Transform> leftFootTarget, rightFootTarget;
  engine::Ref<engine::Transform> driverLookTarget;  // moved sideways with the steering
  engine::Vector3 seatPosition;                     // local position the rider is pinned to
  engine::Ref<engine::Transform> leftHandRef, rightHandRef;
  float steer = 0;  // steer input read this frame

  void OnCreate() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

  // One IK goal of the frame: where a hand or foot should be and how it should be turned, with
  // the share (0..1) of each. Every frame starts with all weights at 0.
  struct Goal {
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity();
    float positionWeight = 0;
    float rotationWeight = 0;
  };
  struct Goals {
    Goal leftHand, rightHand, leftFoot, rightFoot;
    engine::Vector3 lookPosition;
    float lookWeight = 0;
  };
  // The goals the last IK pass set (read by tests and the automation).
  const Goals& goals() const { return goals_; }
  bool hasRig() const { return animator.has_value(); }
  // A bone of the rig by name (null without a rig or such a bone).
  engine::Transform* Bone(std::string_view name) const { return animator ? animator->Find(name) : nullptr; }

 private:
  void OnAnimatorIK();
  void ApplyGoals();
  void CopyFingers();

  std::optional<engine::BoneMap> animator;  // the rig: the bones under "Hips", at rest
  engine::Ref<Car_Controller> car_controller;
  engine::Ref<Motorbike_Controller> bike_controller;
  engine::Ref<engine::CarController> physicsCarController;
  float initialDriverLookX = 0;
  Goals goals_;
  bool fingerFaultLogged_ = false;
  std::vector<engine::Transform*> fingers_, pose_;  // one hand's bones and its reference's, kept between frames
};

}  // namespace Kestrel
