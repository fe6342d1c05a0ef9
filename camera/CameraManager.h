#pragma once
// Switches the race cameras (starting grid, player, cinematic) so that exactly one renders,
// carries the scene's single audio listener to whichever is active, and shows the minimap camera
// only while the race is running.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioListener;
class Camera;
class Transform;
}  // namespace engine

namespace Kestrel {

class CameraManager : public engine::Behaviour {
 public:
  // The camera asked for last (whether or not its field is set), for the race flow and tests.
  enum class ActiveCamera { None, StartingGrid, Player, Cinematic, Results };

  inline static engine::Ref<CameraManager> instance;

  engine::Ref<engine::Camera> startingGridCamera;
  engine::Ref<engine::Camera> playerCamera;
  engine::Ref<engine::Camera> cinematicCamera;
  engine::Ref<engine::Camera> minimapCamera;
  // Optional: the camera the results are shown over (an orbit round the player), switched to
  // when the race reaches its results with no replay playing.
  engine::Ref<engine::Camera> resultsCamera;

  void OnCreate() override;
  void OnUpdate() override;

  void ActivateStartingGridCamera();
  void ActivatePlayerCamera();
  void ActivateCinematicCamera();
  void ActivateResultsCamera();
  void SwicthBetweenReplayCameras();

  ActiveCamera active = ActiveCamera::None;
  const std::vector<engine::Ref<engine::Camera>>& cameraList() const { return cameraList_; }
  engine::AudioListener* audioListener() const { return audioListener_.get(); }

 private:
  void Activate(const engine::Ref<engine::Camera>& requested);
  void SetAudioListerParent(engine::Transform& t);
  void AddCamerasToCameraList();
  void CreateAudioListener();

  std::vector<engine::Ref<engine::Camera>> cameraList_;
  engine::Ref<engine::AudioListener> audioListener_;
};

}  // namespace Kestrel
