#include "vehicles/IKRacer.h"

#include <algorithm>

#include "engine/anim/LimbSolver.h"
#include "engine/anim/LookAt.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/vehicle/CarController.h"
#include "vehicles/Car_Controller.h"
#include "vehicles/Motorbike_Controller.h"

namespace Kestrel {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// Directions the elbows and knees bend to, in the rider's own axes: elbows out, down and back
// (a rider tucked over the tank), knees forwards and a little out (round the tank).
constexpr Vector3 kLeftElbow{-1.0f, -1.0f, -0.5f}, kRightElbow{1.0f, -1.0f, -0.5f};
constexpr Vector3 kLeftKnee{-0.3f, 0.2f, 1.0f}, kRightKnee{0.3f, 0.2f, 1.0f};

void SetGoal(IKRacer::Goal& goal, const Transform& target) {
  goal.position = target.position();
  goal.rotation = target.rotation();
  goal.positionWeight = goal.rotationWeight = 1;
}

}  // namespace

void IKRacer::OnCreate() {
  if (Transform* hips = transform().Find(kHips)) {
    animator.emplace(*hips);
  } else {
    engine::Log::Error("{}: no \"{}\" bone under the rider; it keeps the pose it has", Describe(), kHips);
  }
  const engine::SceneObject& vehicle = transform().root().gameObject();
  car_controller = vehicle.GetComponent<Car_Controller>();
  bike_controller = vehicle.GetComponent<Motorbike_Controller>();
  physicsCarController = vehicle.GetComponent<engine::CarController>();
  if (const Transform* look = driverLookTarget.get()) initialDriverLookX = look->localPosition().x;
}

void IKRacer::OnUpdate() {
  transform().set_localPosition(seatPosition);
  if (const Car_Controller* car = car_controller.get()) steer = car->steerInput;
  if (const Motorbike_Controller* bike = bike_controller.get()) steer = bike->steerInput;
  if (const engine::CarController* car = physicsCarController.get()) steer = car->steerInput;
  if (Transform* look = driverLookTarget.get()) {
    const Vector3 at = look->localPosition();
    const Vector3 wanted{initialDriverLookX + steer, at.y, at.z};
    look->set_localPosition(Vector3::Lerp(at, wanted, 3.0f * world().time().deltaTime()));
  }
}

void IKRacer::OnLateUpdate() {
  if (!animator) return;
  animator->RestorePose();
  OnAnimatorIK();
  ApplyGoals();
  if (leftHandRef && rightHandRef) CopyFingers();
}

// The IK pass: what the figure should reach this frame. With IK off the frame's goals stay at
// weight 0, so the figure shows its rest pose.
void IKRacer::OnAnimatorIK() {
  goals_ = Goals{};
  if (!enableIK) return;
  if (const Transform* look = driverLookTarget.get()) {
    goals_.lookPosition = look->position();
    goals_.lookWeight = 1;
  }
  if (rightHandTarget && leftHandTarget) {
    SetGoal(goals_.rightHand, *rightHandTarget);
    SetGoal(goals_.leftHand, *leftHandTarget);
  }
  if (leftFootTarget && rightFootTarget) {
    SetGoal(goals_.leftFoot, *leftFootTarget);
    SetGoal(goals_.rightFoot, *rightFootTarget);
  }
}

void IKRacer::ApplyGoals() {
  const engine::BoneMap& bones = *animator;
  if (goals_.lookWeight > 0)
    if (Transform* head = bones.Find(kHead)) engine::LookAt(*head, goals_.lookPosition, goals_.lookWeight);
  const Transform& self = transform();
  const struct {
    const char *upper, *lower, *end;
    const Goal& goal;
    Vector3 hint;
  } limbs[] = {
      {kRightUpperArm, kRightLowerArm, kRightHand, goals_.rightHand, kRightElbow},
      {kLeftUpperArm, kLeftLowerArm, kLeftHand, goals_.leftHand, kLeftElbow},
      {kLeftUpperLeg, kLeftLowerLeg, kLeftFoot, goals_.leftFoot, kLeftKnee},
      {kRightUpperLeg, kRightLowerLeg, kRightFoot, goals_.rightFoot, kRightKnee},
  };
  for (const auto& limb : limbs) {
    if (limb.goal.positionWeight <= 0 && limb.goal.rotationWeight <= 0) continue;
    Transform *upper = bones.Find(limb.upper), *lower = bones.Find(limb.lower), *end = bones.Find(limb.end);
    if (!upper || !lower || !end) continue;
    if (limb.goal.positionWeight > 0)
      engine::SolveLimb(*upper, *lower, *end, limb.goal.position, self.TransformDirection(limb.hint),
                        limb.goal.positionWeight);
    if (limb.goal.rotationWeight > 0)
      end->set_rotation(Quaternion::Slerp(end->rotation(), limb.goal.rotation, limb.goal.rotationWeight));
  }
}

// Every finger bone takes the local rotation of the bone at the same place in its reference
// hand; the hand bones themselves (first in each list) keep what the IK gave them. Each hand is
// walked with its own count, so two hands of different sizes both get all their fingers.
void IKRacer::CopyFingers() {
  const engine::BoneMap& bones = *animator;
  const struct {
    const char* bone;
    Transform* reference;
  } hands[] = {{kLeftHand, leftHandRef.get()}, {kRightHand, rightHandRef.get()}};
  for (const auto& hand : hands) {
    Transform* bone = bones.Find(hand.bone);
    if (!bone || !hand.reference) continue;
    engine::BoneMap::Chain(*bone, fingers_);
    engine::BoneMap::Chain(*hand.reference, pose_);
    if (pose_.size() < fingers_.size() && !fingerFaultLogged_) {
      engine::Log::Error("{}: the reference of {} has {} transforms for its {} bones; the rest keep their pose",
                         Describe(), hand.bone, pose_.size(), fingers_.size());
      fingerFaultLogged_ = true;
    }
    const std::size_t count = std::min(fingers_.size(), pose_.size());
    for (std::size_t i = 1; i < count; ++i) fingers_[i]->set_localRotation(pose_[i]->localRotation());
  }
}

}  // namespace Kestrel

BUSGAME_REFLECT(Kestrel::IKRacer) {
  using R = Kestrel::IKRacer;
  type.Base<engine::Behaviour>()
      .Field("enableIK", &R::enableIK)
      .Field("rightHandTarget", &R::rightHandTarget)
      .Field("leftHandTarget", &R::leftHandTarget)
      .Field("leftFootTarget", &R::leftFootTarget)
      .Field("rightFootTarget", &R::rightFootTarget)
      .Field("driverLookTarget", &R::driverLookTarget)
      .Field("seatPosition", &R::seatPosition)
      .Field("leftHandRef", &R::leftHandRef)
      .Field("rightHandRef", &R::rightHandRef)
      .Field("steer", &R::steer);
}
