#pragma once
// Records a racer's laps and plays the best one back on a ghost clone. On the player's vehicle it
// appends one frame per physics step while `record` is set; the racer's statistics hand the lap
// over at each lap end (cache, restore, clear) and the race controller clones the vehicle and
// calls StartGhost on the clone, which then plays its copy of the frames one per physics step and
// removes itself after the last one.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class CarController;
class RigidBody;
class Transform;
}  // namespace engine

namespace Kestrel {

class Car_Controller;
class Motorbike_Controller;
struct SavedGhost;

/// One recorded physics step of a vehicle.
struct VehicleState {
  VehicleState() = default;
  VehicleState(const engine::Vector3& position, const engine::Quaternion& rotation, const engine::Vector3& velocity,
               const engine::Vector3& angularVelocity, float throttle, float brake, float handbrake, float steer)
      : Position(position),
        Rotation(rotation),
        Velocity(velocity),
        AngularVelocity(angularVelocity),
        Throttle(throttle),
        Brake(brake),
        Handbrake(handbrake),
        Steer(steer) {}

  engine::Vector3 Position;
  engine::Quaternion Rotation;
  engine::Vector3 Velocity;
  engine::Vector3 AngularVelocity;
  float Throttle = 0;
  float Brake = 0;
  float Handbrake = 0;
  float Steer = 0;
};

/// The chassis tilt of a motorbike in one recorded step.
struct MotorbikeChassisState {
  engine::Quaternion chassisRot;
};

class GhostVehicle : public engine::Behaviour {
 public:
  /// Frames of the lap being recorded (player) or played (ghost), oldest first.
  std::vector<VehicleState> vehicleState;
  /// Frames of the best lap, kept while a new lap records.
  std::vector<VehicleState> vehicleStateCache;
  /// Chassis tilt per recorded step (motorbikes), kept in step with vehicleState.
  std::vector<MotorbikeChassisState> motorbikeChassisState;
  /// The chassis frames of the best lap, kept with vehicleStateCache.
  std::vector<MotorbikeChassisState> motorbikeChassisStateCache;
  bool record = false;
  bool play = false;
  /// The frames are the best lap kept from an earlier run (the saved ghost file).
  bool savedBest = false;
  /// The lap time of the saved frames, when savedBest is set.
  float savedLapTime = 0;

  void OnStart() override;
  void OnPhysicsStep() override;

  void Record();
  void Playback();
  /// Keeps the lap just recorded as the best one.
  void CacheValues();
  /// Puts the kept best lap back; nothing while no lap is kept.
  void UseCachedValues();
  /// Empties the recording: a new lap starts.
  void ClearValues();
  /// At the start of a time trial: puts the saved best lap of this track and vehicle on the
  /// track, when one is kept beside the preference file.
  void RaceSavedGhost();
  /// A new best lap of this run (its frames are in the cache): kept in the ghost file when it
  /// beats the saved one.
  void KeepBestLap(float lapTime);
  /// Before a ghost is cloned: the saved lap replaces the run's best while it is faster.
  void PreferSavedLap(float runBestLapTime);
  /// Turns this clone into a ghost: it plays instead of recording and is no longer a racer.
  void StartGhost();

  int currentFrame() const { return CurrentFrame; }
  /// The farthest the ghost has been, after a played step, from where the recorded vehicle was at
  /// the same moment of its lap (metres); for tests and tools.
  float maxPlaybackDeviation() const { return maxDeviation_; }
  /// Steps played so far on this ghost.
  int playedSteps() const { return playedSteps_; }

 private:
  void FindControllers();
  void LoadSavedLap();
  std::string GhostPath() const;
  std::string VehicleName() const;
  void ApplyFrame(const VehicleState& frame);

  engine::Ref<Car_Controller> carController;
  engine::Ref<Motorbike_Controller> motorbikeController;
  engine::Ref<engine::Transform> motorbikeChassis;
  engine::Ref<engine::CarController> physicsCarController;
  int CurrentFrame = 0;
  float maxDeviation_ = 0;
  int playedSteps_ = 0;
  // The lap kept in the ghost file, read once per scene; shared, as frames are never changed.
  std::shared_ptr<const SavedGhost> savedLap_;
  bool savedLapRead_ = false;
};

}  // namespace Kestrel
