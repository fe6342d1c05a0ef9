#pragma once
// Keeps one racer's distance along the route, its race completion and a look-ahead point that
// runs ahead of it on the route. The look-ahead point registers route nodes in the racer's
// Statistics and is what the AI driver steers at.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "race/WaypointCircuit.h"

namespace Kestrel {

class Statistics;

class ProgressTracker : public engine::Behaviour {
 public:
  /// The look-ahead point: an empty scene object of its own, destroyed with this tracker.
  engine::Ref<engine::Transform> target;
  /// Metres travelled along the route since the start; grows across laps.
  float progressDistance = 0.0f;
  /// Share of the whole race done, 0..100, two decimals.
  float raceCompletion = 0.0f;

  const RoutePoint& progressPoint() const { return progressPoint_; }

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  /// Completion in percent of a race `raceLength` metres long, cut to two decimals with halves
  /// going to the even neighbour. A race of no length counts as not started.
  static float CompletionPercent(double progress, double raceLength);
  /// `percent` cut to two decimals, halves to the even neighbour (50.125 -> 50.12).
  static float RoundToHundredths(double percent);

 private:
  engine::Ref<WaypointCircuit> circuit;
  float lookAheadForTargetOffset = 20.0f;
  float lookAheadForTargetFactor = 0.1f;
  float lookAheadForSpeedOffset = 20.0f;
  float lookAheadForSpeedFactor = 0.5f;
  engine::Ref<Statistics> _statistics;
  engine::Vector3 lastPosition;
  float speed = 0.0f;
  RoutePoint progressPoint_;
};

}  // namespace Kestrel
