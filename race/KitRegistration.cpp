/*
 * Gathers the kit's reflected types in one place and registers them on top of the engine libraries
 * they build on. The code is a single function that first runs the engine modules' own
 * registration and then hands over the kit's types in groups that follow the source folders. The
 * includes serve these lists, because each type named as a template argument must be declared
 * here. The field and operation descriptions themselves stay with each type, in the reflection
 * block of its own source file, so this code only decides which types are registered and in what
 * order.
 */
#include "race/KitRegistration.h"

#include "audio/SoundManager.h"
#include "camera/CameraManager.h"
#include "camera/ChildCameraPosition.h"
#include "camera/CinematicCamera.h"
#include "camera/OrbitAroundCamera.h"
#include "camera/PlayerCamera.h"
#include "camera/Reflection.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/input/InputRegistration.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/reflect/RegisterTypes.h"
#include "engine/render/RenderRegistration.h"
#include "engine/ui/UiRegistration.h"
#include "engine/vehicle/VehicleRegistration.h"
#include "hud/HudOcclusionFade.h"
#include "hud/MinimapFollowTarget.h"
#include "hud/RaceUI.h"
#include "hud/RaceUIGroups.h"
#include "hud/RacerName.h"
#include "hud/RacerPointer.h"
#include "hud/ReplayControls.h"
#include "hud/SpeedGauge.h"
#include "hud/TextAlpha.h"
#include "hud/WaypointArrow.h"
#include "race/Brakezone.h"
#include "race/Checkpoint.h"
#include "race/CheckpointContainer.h"
#include "race/DataLoader.h"
#include "race/DriftPointController.h"
#include "race/ProgressTracker.h"
#include "race/RaceManager.h"
#include "race/RaceRewards.h"
#include "race/RankManager.h"
#include "race/SpawnpointContainer.h"
#include "race/Statistics.h"
#include "race/TimeTrialConfig.h"
#include "race/WaypointCircuit.h"
#include "replay/GhostVehicle.h"
#include "replay/ReplayManager.h"
#include "vehicles/Car_Controller.h"
#include "vehicles/IKBoneViewer.h"
#include "vehicles/IKRacer.h"
#include "vehicles/InputManager.h"
#include "vehicles/MobileControlManager.h"
#include "vehicles/Motorbike_Controller.h"
#include "vehicles/OpponentControl.h"
#include "vehicles/PlayerControl.h"
#include "vehicles/Skidmark.h"
#include "vehicles/SurfaceManager.h"
#include "vehicles/UIButton.h"
#include "vehicles/VehicleLivery.h"
#include "vehicles/Wheels.h"
#include "menu/ArcadeMenu.h"
#include "menu/TurntableCamera.h"

namespace Kestrel {

// A new reflected component needs its header included above and its name added to the group of its
// folder. Enums and records nested in a class are listed just ahead of that class, as
// RaceManager::RaceType is before RaceManager; keep to that order when adding one. VehicleState
// and ReplayManager::VehicleState are two different types, and so are the two named
// MotorbikeChassisState, so neither entry of a pair is a duplicate. Registration has to come
// before templates are examined: DataLoader recognises vehicles and motorbikes by looking up
// Statistics and Motorbike_Controller in the type registry.
void RegisterKit() {
  engine::RegisterAudio();
  engine::RegisterInput();
  engine::RegisterPhysics();
  engine::RegisterRender();
  engine::RegisterUi();
  engine::RegisterVehicle();
  // race/
  engine::RegisterTypes<RaceManager::RaceType, RaceManager::RaceState, RaceManager::PlayerSpawnPosition,
                        RaceManager::TimerType, RaceManager::AISpawnType, RaceRewards, RaceManager,
                        DataLoader, RacerDetails, Statistics, ProgressTracker, RankManager::Ranker,
                        RankManager, WaypointList, WaypointCircuit, CheckpointType, Checkpoint,
                        CheckpointContainer, SpawnpointContainer, Brakezone, TimeTrialConfig,
                        DriftPointController>();
  // vehicles/
  engine::RegisterTypes<KeyboardInput, XboxControllerInput, MobileInput, InputManager,
                        PlayerControl::InputTypes, PlayerControl::InputController,
                        PlayerControl::MobileSteerType, PlayerControl, OpponentControl::AiDifficulty,
                        OpponentControl::AiState, OpponentControl, UIButton::ButtonAction, UIButton,
                        MobileControlManager, Car_Controller::Propulsion, Car_Controller::SpeedUnit,
                        Car_Controller, Motorbike_Controller::SpeedUnit, Motorbike_Controller,
                        SurfaceManager::SurfaceType, SurfaceManager::TerrainSurface,
                        SurfaceManager::PhysicMaterialSurface, SurfaceManager, Skidmark, Wheels,
                        VehicleLivery, IKRacer, IKBoneViewer>();
  // menu/
  engine::RegisterTypes<ArcadeTrack, ArcadeVehicle, ArcadeMenu, TurntableCamera>();
  // hud/
  engine::RegisterTypes<RacerInfoUI, RacingUI, DriftingUI, VehicleUI, DriftResults, Rewards, RaceUI,
                        RacerName::DisplayMode, RacerName, RacerPointer, WaypointArrow, MinimapFollowTarget,
                        SpeedGauge, TextAlpha, ReplayControls, HudOcclusionFade>();
  // replay/ camera/ audio/
  engine::RegisterTypes<VehicleState, MotorbikeChassisState, GhostVehicle, ReplayManager::ReplayState,
                        ReplayManager::VehicleState, ReplayManager::MotorbikeChassisState, ReplayManager::Racer,
                        ReplayManager, CameraMode, ChildCameraPosition, PlayerCamera, CameraManager, CinematicCamera,
                        OrbitAroundCamera, ReflectionQuality, Reflection,
                        SoundManager::MusicStart, SoundManager::PlayMode, DefaultSounds, AdditionalGameSounds,
                        SoundManager>();
}

}  // namespace Kestrel
