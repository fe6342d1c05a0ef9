/*
 * Each update smooths the racer's speed, places the look-ahead point on the circuit, corrects
 * progressDistance against the racer's real position and turns it into raceCompletion. OnCreate
 * makes the point and hands it to Statistics, and OnStart retries what was not found then. The
 * steps share progressDistance: the look-ahead uses the previous frame's value, because the
 * correction comes after it.
 */
#include "race/ProgressTracker.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/Reflect.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"

namespace Kestrel {

using engine::Vector3;

void ProgressTracker::OnCreate() {
  target = gameObject().world().CreateObject("pt").transform();
  circuit = world().FindObjectOfType<WaypointCircuit>();
  _statistics = GetComponent<Statistics>();
  if (_statistics) _statistics->target = target;
}

void ProgressTracker::OnStart() {
  if (target) target->gameObject().set_name(gameObject().name() + " Progress Tracker");
  // A racer assembled with its statistics added after the tracker still gets its look-ahead point.
  if (!_statistics) {
    _statistics = GetComponent<Statistics>();
    if (_statistics) _statistics->target = target;
  }
  if (!circuit) circuit = world().FindObjectOfType<WaypointCircuit>();
}

void ProgressTracker::OnDestroy() {
  if (target) world().Destroy(target->gameObject());
}

void ProgressTracker::OnUpdate() {
  RaceManager* race = RaceManager::instance.get();
  if (!race) return;
  if (!circuit) {
    circuit = world().FindObjectOfType<WaypointCircuit>();
    if (!circuit) return;
  }

  const float deltaTime = world().time().deltaTime();
  const Vector3 position = transform().position();
  // Blending by deltaTime evens out jumps: a 0.02 s frame moves speed 2% of the way to the
  // measured value. A frame of zero length is left out, as it would divide by zero.
  if (deltaTime > 0.0f) {
    speed = engine::Mathf::Lerp(speed, (lastPosition - position).magnitude() / deltaTime, deltaTime);
  }

  // At a speed of 30 the point sits 20 + 0.1 * 30 = 23 m past progressDistance, while its heading
  // is read 20 + 0.5 * 30 = 35 m past it.
  target->set_position(
      circuit->GetRoutePoint(progressDistance + lookAheadForTargetOffset + lookAheadForTargetFactor * speed)
          .position);
  const RoutePoint ahead =
      circuit->GetRoutePoint(progressDistance + lookAheadForSpeedOffset + lookAheadForSpeedFactor * speed);
  target->set_rotation(engine::Quaternion::LookRotation(ahead.direction));

  progressPoint_ = circuit->GetRoutePoint(progressDistance);
  // Both tests use the same offset: the progress point creeps forward while the racer is ahead of
  // it and falls back once it has run more than 5 m ahead of the racer.
  const Vector3 delta = progressPoint_.position - position;
  const float along = Vector3::Dot(delta, progressPoint_.direction);
  // Half the straight-line gap is applied per frame: a racer 4 m past the point on the route adds
  // 2 m, one 6 m behind it takes off 3 m.
  if (along < 0.0f) progressDistance += delta.magnitude() * 0.5f;
  if (along > 5.0f) progressDistance -= delta.magnitude() * 0.5f;

  lastPosition = position;

  Statistics* statistics = _statistics.get();
  // A finished racer is pinned at 100, and a knocked-out one keeps its last value.
  if (statistics && statistics->finishedRace) {
    raceCompletion = 100.0f;
  } else if (!statistics || !statistics->knockedOut) {
    raceCompletion =
        CompletionPercent(progressDistance, static_cast<double>(circuit->Length()) * race->totalLaps);
  }
}

float ProgressTracker::CompletionPercent(double progress, double raceLength) {
  if (raceLength <= 0.0) return 0.0f;
  return RoundToHundredths(progress * 100.0 / raceLength);
}

float ProgressTracker::RoundToHundredths(double percent) {
  return static_cast<float>(engine::Mathf::Round(percent * 100.0) / 100.0);
}

}  // namespace Kestrel

BUSGAME_REFLECT(Kestrel::ProgressTracker) {
  using Kestrel::ProgressTracker;
  type.Base<engine::Behaviour>()
      .Field("target", &ProgressTracker::target)
      .Field("progressDistance", &ProgressTracker::progressDistance)
      .Field("raceCompletion", &ProgressTracker::raceCompletion);
}
