#pragma once
// Records a racer's lap and plays it back on a ghost clone. The race core uses the lap hand-off
// (cache, restore, clear) and StartGhost; recording and playback in the physics step belong to
// the ghost's own work.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Kestrel {

/// One recorded physics step of a vehicle.
struct VehicleState {
  engine::Vector3 Position;
  engine::Quaternion Rotation;
  engine::Vector3 Velocity;
  engine::Vector3 AngularVelocity;
  float Throttle = 0;
  float Brake = 0;
  float Handbrake = 0;
  float Steer = 0;
};

class GhostVehicle : public engine::Behaviour {
 public:
  /// Frames of the lap being recorded (player) or played (ghost), oldest first.
  std::vector<VehicleState> vehicleState;
  /// Frames of the best lap, kept while a new lap records.
  std::vector<VehicleState> vehicleStateCache;
  bool record = false;
  bool play = false;

  /// Keeps the lap just recorded as the best one.
  void CacheValues() { vehicleStateCache = vehicleState; }
  /// Puts the kept best lap back; nothing while no lap is kept.
  void UseCachedValues() {
    if (!vehicleStateCache.empty()) vehicleState = vehicleStateCache;
  }
  /// Empties the recording: a new lap starts.
  void ClearValues() { vehicleState.clear(); }
  /// Turns this clone into a ghost: it plays instead of recording and is no longer a racer.
  void StartGhost();
};

}  // namespace Kestrel
