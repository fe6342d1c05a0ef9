#pragma once
// The assists the car and the motorbike share, written once for both controllers (they name their
// tuning fields alike): the steering helper, the slipstream behind another racer and the nitro burn.
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "race/Statistics.h"
#include "vehicles/VehicleEffects.h"

namespace Kestrel {

// With every wheel on the ground, the velocity turns with the body by `share` x `steerHelper` of
// the body's last turn (turns of 10 degrees or more, a spin or a respawn, are left alone).
template <class Controller>
void HelpSteer(Controller& vehicle, float share) {
  engine::WheelHit hit;
  for (auto& collider : vehicle.wheelcolliderList) {
    collider->GetGroundHit(hit);  // a wheel in the air reads a zero normal
    if (hit.normal == engine::Vector3::zero()) return;
  }
  const float yaw = vehicle.transform().eulerAngles().y;
  // Measured the short way round, so that crossing north does not skip a step.
  const float turn = engine::Mathf::DeltaAngle(vehicle.currentRotation, yaw);
  if (std::fabs(turn) < 10.0f) {
    const engine::Quaternion rotate =
        engine::Quaternion::AngleAxis(turn * vehicle.steerHelper * share, engine::Vector3::up());
    vehicle.rigid->set_velocity(rotate * vehicle.rigid->velocity());
  }
  vehicle.currentRotation = yaw;
}

// A racer close ahead (the ray from just above the vehicle's position meets another racer's body)
// pulls a vehicle going over 40 under throttle. True while it pulls.
template <class Controller>
bool PullInSlipstream(Controller& vehicle) {
  engine::RaycastOptions options;
  options.maxDistance = vehicle.slipstreamRayLength;
  options.ignoreBody = vehicle.rigid.get();
  options.triggers = engine::QueryTriggerInteraction::Ignore;
  const engine::Vector3 origin =
      vehicle.transform().position() + engine::Vector3::up() * vehicle.slipstreamRayHeight;
  const auto hit = engine::Physics::Raycast(vehicle.world(), origin, vehicle.transform().forward(), options);
  if (!hit || !hit->collider) return false;
  const engine::SceneObject& other = hit->collider->gameObject();
  if (other.layer() == vehicle.world().layers().NameToLayer("IgnoreCollision")) return false;
  if (!other.transform().root().gameObject().template GetComponent<Statistics>()) return false;
  if (vehicle.currentSpeed <= 40.0f || vehicle.motorInput <= 0.0f) return false;
  vehicle.rigid->AddForce(vehicle.transform().forward() * vehicle.slipstreamStrength, engine::ForceMode::Acceleration);
  return true;
}

// While the nitro is held under throttle and there is some left, it burns: a higher top speed and
// a push forward; otherwise the top speed drops back and an unused tank refills.
template <class Controller>
void BurnNitro(Controller& vehicle) {
  using engine::Mathf::MoveTowards;
  const float step = vehicle.world().time().fixedDeltaTime();
  const bool boosting = vehicle.usingNitro && vehicle.nitroCapacity > 0.0f && vehicle.motorInput > 0.0f;
  if (boosting) {
    vehicle.topSpeed = vehicle.nitroTopSpeed;
    vehicle.nitroCapacity = MoveTowards(vehicle.nitroCapacity, 0.0f, vehicle.nitroDepletionRate * step);
    vehicle.rigid->AddForce(vehicle.transform().forward() * vehicle.nitroStrength, engine::ForceMode::Acceleration);
  } else {
    vehicle.topSpeed = vehicle.topspeedCache;
    if (!vehicle.usingNitro && vehicle.nitroRegenerationRate > 0.0f)
      vehicle.nitroCapacity = MoveTowards(vehicle.nitroCapacity, 1.0f, vehicle.nitroRegenerationRate * step);
  }
  NitroEffects(vehicle.nitroAudioSource.get(), vehicle.nitroGroup.get(), boosting, step);
}

}  // namespace Kestrel
