#pragma once
// Records the whole race, every racer in every physics step, and plays it back afterwards with
// pause, fast-forward and rewind. Playback forces each racer's body into the recorded state step
// by step; the drivers are switched off for it, so nothing reads the keyboard or the AI.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class CarController;
class RigidBody;
}  // namespace engine

namespace Kestrel {

class Car_Controller;
class Motorbike_Controller;
class Statistics;

class ReplayManager : public engine::Behaviour {
 public:
  enum class ReplayState { Recording = 0, Playing = 1, NONE = 2 };

  /// One recorded physics step of a racer (the replay keeps its own copy of the ghost's record).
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
  struct MotorbikeChassisState {
    engine::Quaternion chassisRot;
  };

  /// One recorded racer.
  struct Racer {
    engine::Ref<engine::Transform> racer;
    std::vector<VehicleState> vehicleState;
    engine::Ref<Car_Controller> carController;
    engine::Ref<Motorbike_Controller> motorbikeController;
    engine::Ref<engine::CarController> physicsCarController;
    engine::Ref<engine::Transform> motorbikeChassis;
    std::vector<MotorbikeChassisState> motorbikeChassisState;
  };

  static constexpr std::size_t kCapacity = 100;

  inline static engine::Ref<ReplayManager> instance;

  ReplayState replayState = ReplayState::NONE;
  std::vector<Racer> racers = std::vector<Racer>(kCapacity);
  int CurrentFrame = 0;
  int TotalFrames = 0;
  float ReplayPercent = 0;

  void OnCreate() override;
  void OnPhysicsStep() override;

  void GetRacersAndStartRecording(const std::vector<Statistics*>& allRacers);
  void StopRecording();
  int GetTotalFrames() const;
  void ViewReplay();
  void AdjustPlaybackSpeed(int s);
  void PauseReplay();
  void ExitReplay();

  // Saving and watching again: the file sits beside the preference file (none while the
  // preferences are kept in memory). Both report success; a failure is logged with the file.
  bool SaveReplay();
  bool LoadReplay();
  std::string ReplayFilePath() const;

  int PlaybackSpeed() const { return playbackSpeed_; }
  int restarts() const { return restarts_; }  // times the replay looped back to its start

 private:
  void Record();
  void Playback();
  void RestartReplay();
  void DisableInputs();
  void ResetRaceValues();
  void SetVehicleStateFromReplayFrame(Racer& slot, const VehicleState& frame);

  int playbackSpeed_ = 1;
  int restarts_ = 0;
};

}  // namespace Kestrel
