// The driver's seven ray sensors (centre, front left and right, angled and sideways), the
// avoidance steer they give when they meet another racer, and the overtaking they start.
#include <cmath>
#include <optional>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "race/Statistics.h"
#include "vehicles/OpponentControl.h"

namespace Kestrel {

using engine::Vector3;

namespace {

// Testing the root makes a collider on any child part count as its racer.
bool HasStatisticsAtRoot(const engine::Transform& t) {
  return t.root().GetComponent<Statistics>() != nullptr;
}

}  // namespace

bool OpponentControl::IsRacer(const engine::Collider& hit) const {
  static constexpr const char* kIgnoreLayer = "IgnoreCollision";
  const int ignore = world().layers().NameToLayer(kIgnoreLayer);
  // A negative layer index skips this test, leaving the Statistics lookup to decide alone.
  if (ignore >= 0 && hit.gameObject().layer() == ignore) return false;
  return HasStatisticsAtRoot(hit.transform());
}

void OpponentControl::Sensors() {
  // Each pass starts from nothing, so a contact that is lost stops steering the racer at once. Any
  // collider raises the something flags, but only a racer gives an avoidance steer.
  avoidanceSteer_ = 0.0f;
  somethingFront_ = somethingLeft_ = somethingRight_ = false;
  const engine::Transform& racer = transform();
  const Vector3 up = racer.up();
  const Vector3 forward = racer.forward();
  const Vector3 right = racer.right();
  const Vector3 origin = racer.position() + up * sensorHeight;
  // With the default angleDistance of 8, the angled rays end about 6.9 ahead and 4 to the side.
  const Vector3 angledRight = engine::Quaternion::AngleAxis(30.0f, up) * forward;
  const Vector3 angledLeft = engine::Quaternion::AngleAxis(-30.0f, up) * forward;

  // All seven rays go out together (they see the same scene), then are read in sensor order.
  enum Sensor { kCentre, kFrontRight, kFrontLeft, kAngledRight, kAngledLeft, kSideRight, kSideLeft, kSensors };
  // The entries must stay in the order of the Sensor enum, because the hits are looked up by that
  // index.
  const engine::PhysicsWorld::BatchRay rays[kSensors] = {
      {origin, forward, forwardDistance},
      {origin + right * forwardLateralDistance, forward, forwardDistance},
      {origin - right * forwardLateralDistance, forward, forwardDistance},
      {origin, angledRight, angleDistance},
      {origin, angledLeft, angleDistance},
      {origin, right, sidewayDistance},
      {origin, -right, sidewayDistance},
  };
  engine::RaycastOptions options;
  options.triggers = engine::QueryTriggerInteraction::Ignore;
  // The rays start at the racer itself, so its own body is left out to keep it from being reported
  // as an obstacle.
  options.ignoreBody = Body();
  std::optional<engine::RaycastHit> hits[kSensors];
  world().System<engine::PhysicsWorld>().RaycastBatch(rays, kSensors, options, hits);
  auto seen = [&](Sensor sensor) -> engine::Collider* { return hits[sensor] ? hits[sensor]->collider : nullptr; };

  // Halved because FeedInput adds the avoidance steer twice: a sensitivity of 0.1 gives 0.05 here
  // and 0.1 in the final steer.
  const float avoid = 0.5f * avoidanceSensitivity;
  if (engine::Collider* hit = seen(kCentre)) {
    somethingFront_ = true;
    if (IsRacer(*hit)) {
      engine::Transform& other = hit->transform().root();
      overtakeTarget_ = &other;
      // Only the centre ray starts an overtake. While one is running, a new racer ahead just
      // becomes its target.
      if (aiState_ != AiState::Overtaking) BeginOvertake(other);
    }
  }
  if (seen(kFrontRight)) somethingFront_ = true;
  if (seen(kFrontLeft)) somethingFront_ = true;
  if (engine::Collider* hit = seen(kAngledRight)) {
    somethingRight_ = true;
    // Positive steer is to the right, so a racer on the right gives a negative value.
    if (IsRacer(*hit)) avoidanceSteer_ = -avoid;
  }
  if (engine::Collider* hit = seen(kAngledLeft)) {
    somethingLeft_ = true;
    if (IsRacer(*hit)) avoidanceSteer_ = avoid;
  }
  // The left-hand sensors run last and have the last word.
  if (engine::Collider* hit = seen(kSideRight)) {
    somethingRight_ = true;
    // The sideways pair also overrides the angled pair: a racer at the front left and another on
    // the right leave -avoid.
    if (IsRacer(*hit)) avoidanceSteer_ = -avoid;
  }
  if (engine::Collider* hit = seen(kSideLeft)) {
    somethingLeft_ = true;
    if (IsRacer(*hit)) avoidanceSteer_ = avoid;
  }
}

// ---------------------------------------------------------------- overtaking

void OpponentControl::BeginOvertake(engine::Transform& target) {
  // Set before the routine starts, since Overtake reads the target from its first pass.
  overtakeTarget_ = &target;
  StartRoutine(Overtake());
}

// Clearing overtakeNow_ ends the routine's loop, and the zeroed counter gives the next overtake
// its full time. The old avoidOffset_ can stay, as Navigate uses it only while overtaking.
void OpponentControl::EndOvertake() {
  aiState_ = AiState::FollowingPath;
  overtakeNow_ = false;
  overtakeCounter_ = 0.0f;
}

engine::Routine OpponentControl::Overtake() {
  aiState_ = AiState::Overtaking;
  overtakeNow_ = true;
  while (overtakeNow_) {
    overtakeCounter_ += world().time().deltaTime();
    engine::Transform* other = overtakeTarget_.get();
    if (overtakeCounter_ <= maxOvertakeTime) {
      if (other) {
        const Vector3 local = transform().InverseTransformPoint(other->position());
        // The offset goes to the side away from the other racer: one at x 2, z 10 has a positive
        // angle, so with the default strength the aim point shifts 1.5 to the left.
        avoidOffset_ = -overtakeStrength * engine::Mathf::Sign(std::atan2(local.x, local.z));
      }
    } else {
      EndOvertake();
    }
    // overtakeNow_ is tested again because the time limit above may just have ended the overtake.
    // If the target is gone, only that limit ends it.
    if (other && overtakeNow_) {
      const Vector3 toOther = other->position() - transform().position();
      const float distance = toOther.magnitude();
      const bool behind = Vector3::Angle(transform().forward(), toOther) > 90.0f;
      // A racer 6 behind has been passed and ends the overtake; one 6 ahead does not. Beyond 20 it
      // ends in either direction.
      if ((behind && distance > 5.0f) || distance > 20.0f) EndOvertake();
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace Kestrel
