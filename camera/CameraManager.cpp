/*
 * Switches between the race's cameras and carries a single audio listener along with the active
 * one. OnCreate builds the listener and the list of switchable cameras; the public Activate
 * methods record the requested role in active and pass its camera to the private Activate.
 * OnUpdate follows the race state to show the minimap and to bring up the results camera. The
 * minimap camera stays out of the list, so switching never turns it off.
 */
#include "camera/CameraManager.h"

#include "camera/PlayerCamera.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "race/RaceManager.h"

namespace Kestrel {

void CameraManager::OnCreate() {
  instance = this;
  CreateAudioListener();
  AddCamerasToCameraList();
}

void CameraManager::OnUpdate() {
  RaceManager* race = RaceManager::instance.get();
  if (!race) return;
  // The minimap is drawn only while racing; the flag is written just when it changes.
  if (engine::Camera* minimap = minimapCamera.get()) {
    const bool racing = race->_raceState == RaceManager::RaceState::Racing;
    if (minimap->enabled() != racing) minimap->set_enabled(racing);
  }
  // The results come up over the orbit camera once, unless a replay plays behind them.
  if (race->_raceState == RaceManager::RaceState::Complete && resultsCamera &&
      active != ActiveCamera::Results && active != ActiveCamera::Cinematic)
    ActivateResultsCamera();
}

// Setting active is also what stops OnUpdate from asking for the results camera again on the next
// frame.
void CameraManager::ActivateResultsCamera() {
  active = ActiveCamera::Results;
  Activate(resultsCamera);
}

void CameraManager::ActivateStartingGridCamera() {
  active = ActiveCamera::StartingGrid;
  Activate(startingGridCamera);
}

void CameraManager::ActivatePlayerCamera() {
  active = ActiveCamera::Player;
  Activate(playerCamera);
}

void CameraManager::ActivateCinematicCamera() {
  active = ActiveCamera::Cinematic;
  Activate(cinematicCamera);
}

// Works on the list collected in OnCreate, so the camera fields must be set before then for their
// cameras to take part.
void CameraManager::Activate(const engine::Ref<engine::Camera>& requested) {
  engine::Camera* wanted = requested.get();
  // Switching to a camera that is not set leaves every camera as it is.
  if (!wanted) return;
  for (const engine::Ref<engine::Camera>& entry : cameraList_) {
    engine::Camera* camera = entry.get();
    if (!camera) continue;
    if (camera == wanted) {
      camera->set_enabled(true);
      SetAudioListerParent(camera->transform());
    } else {
      camera->set_enabled(false);
    }
  }
}

// The first call during a cinematic replay goes to the player camera; further calls step through
// that camera's positions. With neither camera enabled nothing happens.
void CameraManager::SwicthBetweenReplayCameras() {
  engine::Camera* cinematic = cinematicCamera.get();
  engine::Camera* player = playerCamera.get();
  if (cinematic && cinematic->enabled()) {
    ActivatePlayerCamera();
  } else if (player && player->enabled()) {
    if (PlayerCamera* follow = player->GetComponent<PlayerCamera>()) {
      follow->index += 1;
      follow->CycleCameraPositions();
    }
  }
}

// Resetting the local position and rotation after the reparenting puts the listener exactly at the
// camera, facing the same way.
void CameraManager::SetAudioListerParent(engine::Transform& t) {
  engine::AudioListener* listener = audioListener_.get();
  if (!listener) return;
  engine::Transform& ears = listener->transform();
  ears.SetParent(&t, false);
  ears.set_localPosition(engine::Vector3::zero());
  ears.set_localRotation(engine::Quaternion::identity());
}

void CameraManager::AddCamerasToCameraList() {
  for (const engine::Ref<engine::Camera>* field :
       {&startingGridCamera, &playerCamera, &cinematicCamera, &resultsCamera}) {
    engine::Camera* camera = field->get();
    if (!camera) continue;
    bool listed = false;
    // A camera that serves two roles is listed once.
    for (const auto& entry : cameraList_) listed = listed || entry.get() == camera;
    if (!listed) cameraList_.push_back(*field);
  }
}

void CameraManager::CreateAudioListener() {
  engine::World& w = world();
  engine::SceneObject& ears = w.CreateObject("AudioListener");
  engine::AudioListener& listener = ears.AddComponent<engine::AudioListener>();
  audioListener_ = &listener;
  // Listeners already in the scene are removed so that sound is heard from one place; the
  // comparison spares the new listener, which the search can return as well.
  for (engine::AudioListener* other : w.FindObjectsOfType<engine::AudioListener>(true))
    if (other != &listener) w.Destroy(*other);
}

}  // namespace Kestrel

BUSGAME_REFLECT(Kestrel::CameraManager) {
  using Kestrel::CameraManager;
  type.Base<engine::Behaviour>()
      .Field("startingGridCamera", &CameraManager::startingGridCamera)
      .Field("playerCamera", &CameraManager::playerCamera)
      .Field("cinematicCamera", &CameraManager::cinematicCamera)
      .Field("minimapCamera", &CameraManager::minimapCamera)
      .Field("resultsCamera", &CameraManager::resultsCamera)
      .Operation("ActivateStartingGridCamera", &CameraManager::ActivateStartingGridCamera)
      .Operation("ActivatePlayerCamera", &CameraManager::ActivatePlayerCamera)
      .Operation("ActivateCinematicCamera", &CameraManager::ActivateCinematicCamera)
      .Operation("ActivateResultsCamera", &CameraManager::ActivateResultsCamera)
      .Operation("SwicthBetweenReplayCameras", &CameraManager::SwicthBetweenReplayCameras);
}
