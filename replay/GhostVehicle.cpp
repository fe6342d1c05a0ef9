/*
 * Samples a vehicle's pose, motion and inputs in each physics step and, on a clone, feeds such
 * samples back into the rigid body and controllers. Record appends to vehicleState, CacheValues
 * copies that list aside as the best lap, and KeepBestLap writes the copy to disk through
 * GhostFile. RaceSavedGhost and PreferSavedLap go the other way and put the file's frames into
 * vehicleState, the list Playback reads. KeepBestLap therefore relies on CacheValues having run
 * for the same lap, and StartGhost has to run on the clone to reset its counters and strip what
 * makes it a racer.
 */
#include "replay/GhostVehicle.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/CarController.h"
#include "hud/RaceUI.h"
#include "hud/WaypointArrow.h"
#include "race/RaceManager.h"
#include "race/ProgressTracker.h"
#include "race/Statistics.h"
#include "replay/GhostFile.h"
#include "vehicles/Car_Controller.h"
#include "vehicles/Motorbike_Controller.h"
#include "vehicles/Wheels.h"

namespace Kestrel {

void GhostVehicle::OnStart() {
  FindControllers();
  CurrentFrame = 0;
}

// Looks the controllers up on this object, so a clone drives its own and not those of the vehicle
// it was copied from. Those a vehicle lacks come back null, and Record and ApplyFrame test each
// one before use.
void GhostVehicle::FindControllers() {
  carController = GetComponent<Car_Controller>();
  motorbikeController = GetComponent<Motorbike_Controller>();
  motorbikeChassis = nullptr;
  if (motorbikeController && motorbikeController->chassis) motorbikeChassis = &motorbikeController->chassis->transform();
  physicsCarController = GetComponent<engine::CarController>();
}

// Both flags may be set by callers; with both set, the new frame is appended before playback looks
// at the list.
void GhostVehicle::OnPhysicsStep() {
  if (record) Record();
  if (play) Playback();
}

void GhostVehicle::Record() {
  const engine::RigidBody* body = GetComponent<engine::RigidBody>();
  if (!body) return;  // a vehicle without a body cannot have a ghost
  const engine::Vector3 position = transform().position();
  const engine::Quaternion rotation = transform().rotation();
  const engine::Vector3 velocity = body->velocity();
  const engine::Vector3 spin = body->angularVelocity();
  if (const Car_Controller* car = carController.get())
    vehicleState.emplace_back(position, rotation, velocity, spin, car->motorInput, car->brakeInput, car->handbrakeInput,
                              car->steerInput);
  if (const Motorbike_Controller* bike = motorbikeController.get()) {
    // The bike supplies no handbrake value, so 0 fills the slot and the frame keeps the same shape
    // as a car's.
    vehicleState.emplace_back(position, rotation, velocity, spin, bike->motorInput, bike->brakeInput, 0.0f,
                              bike->steerInput);
    // One chassis frame per vehicle frame, so the chassis list keeps the lap's indices.
    if (const engine::Transform* chassis = motorbikeChassis.get())
      motorbikeChassisState.push_back({chassis->localRotation()});
  }
  if (const engine::CarController* package = physicsCarController.get())
    vehicleState.emplace_back(position, rotation, velocity, spin, package->gasInput, package->brakeInput,
                              package->handbrakeInput, package->steerInput);
}

void GhostVehicle::Playback() {
  // Where the ghost stands now is where the recorded vehicle was one step after the frame last
  // applied: the frame put it there at the start of the step and the step moved it on.
  if (playedSteps_ > 0 && CurrentFrame + 1 < static_cast<int>(vehicleState.size())) {
    // Example: with frame 7 applied last, the position now is compared with recorded frame 8. The
    // `playedSteps_` test skips the first step, when no frame has been applied yet.
    const float off = engine::Vector3::Distance(transform().position(),
                                                vehicleState[static_cast<std::size_t>(CurrentFrame + 1)].Position);
    if (off > maxDeviation_) maxDeviation_ = off;
  }
  // The index moves before the frame is applied, so after StartGhost the first frame played is 1.
  // With five recorded frames, steps one to three apply frames 1, 2 and 3, and the fourth step
  // destroys the ghost.
  ++CurrentFrame;
  // The cast to int matters for an empty list: the limit becomes -1 and the ghost is removed at
  // once, where an unsigned size would wrap to a huge number.
  if (CurrentFrame >= static_cast<int>(vehicleState.size()) - 1) {
    play = false;
    world().Destroy(gameObject());
    // Nothing may be applied past this point, as the index has reached the end of the played
    // range.
    return;
  }
  ApplyFrame(vehicleState[static_cast<std::size_t>(CurrentFrame)]);
  ++playedSteps_;
  if (engine::Transform* chassis = motorbikeChassis.get();
      chassis && CurrentFrame < static_cast<int>(motorbikeChassisState.size()))
    chassis->set_localRotation(motorbikeChassisState[static_cast<std::size_t>(CurrentFrame)].chassisRot);
}

void GhostVehicle::ApplyFrame(const VehicleState& frame) {
  engine::RigidBody* body = GetComponent<engine::RigidBody>();
  if (!body) return;
  // The body must be simulated, because the recorded velocities set below carry it on through the
  // step until the next frame corrects it.
  body->set_isKinematic(false);
  body->MovePosition(frame.Position);
  body->MoveRotation(frame.Rotation);
  body->set_velocity(frame.Velocity);
  body->set_angularVelocity(frame.AngularVelocity);
  // The inputs go in along with the motion, so the controller works from what the driver did at
  // that moment and not from values left over.
  if (Car_Controller* car = carController.get()) {
    car->controllable = true;
    car->motorInput = frame.Throttle;
    car->brakeInput = frame.Brake;
    car->handbrakeInput = frame.Handbrake;
    car->steerInput = frame.Steer;
  }
  if (Motorbike_Controller* bike = motorbikeController.get()) {
    bike->controllable = true;
    bike->motorInput = frame.Throttle;
    bike->brakeInput = frame.Brake;
    bike->steerInput = frame.Steer;
  }
  if (engine::CarController* package = physicsCarController.get()) {
    // The ghost drives: the package must not read the keyboard, nor hold its parking brake
    // against the recorded motion.
    package->externalController = true;
    package->canControl = true;
    package->gasInput = frame.Throttle;
    package->brakeInput = frame.Brake;
    package->handbrakeInput = frame.Handbrake;
    package->steerInput = frame.Steer;
  }
}

// Copies rather than moves, so the recording stays usable until ClearValues empties it. The two
// lists are copied together because the chassis frames share the vehicle frames' indices.
void GhostVehicle::CacheValues() {
  vehicleStateCache = vehicleState;
  motorbikeChassisStateCache = motorbikeChassisState;
}

void GhostVehicle::UseCachedValues() {
  // Without this test an empty cache would wipe the frames in vehicleState.
  if (vehicleStateCache.empty()) return;
  vehicleState = vehicleStateCache;
  motorbikeChassisState = motorbikeChassisStateCache;
}

// Leaves the caches alone, so the best lap survives the start of a new one. The saved-lap marks go
// too, since they describe the frames just dropped.
void GhostVehicle::ClearValues() {
  vehicleState.clear();
  motorbikeChassisState.clear();
  savedBest = false;
  savedLapTime = 0;
}

// Takes the "(Clone)" mark out of the object name, so a spawned vehicle and its original lead to
// the same ghost file.
std::string GhostVehicle::VehicleName() const {
  return RaceManager::ReplaceString(gameObject().name(), "(Clone)");
}

// An empty path means there is no folder to keep a ghost in; KeepBestLap tests for it before
// saving.
std::string GhostVehicle::GhostPath() const {
  const engine::PrefStore& store = world().System<engine::Prefs>().store();
  if (!store.persistent()) return {};
  return GhostFile::PathFor(store.path(), world().activeScene().name(), VehicleName());
}

void GhostVehicle::LoadSavedLap() {
  if (savedLapRead_) return;
  // Set before the attempt, so a missing or refused file is not read, and reported, a second time.
  savedLapRead_ = true;
  std::optional<SavedGhost> saved = GhostFile::Load(GhostPath(), world().activeScene().name(), VehicleName());
  if (!saved) return;
  const float step = world().time().fixedDeltaTime();
  // The tolerance absorbs float rounding only: 0.02 s against 0.01 s is refused. On refusal
  // `savedLap_` stays null, so KeepBestLap has no time to beat and the next best lap overwrites
  // the file.
  if (std::fabs(saved->physicsStep - step) > 1e-6f) {
    // Played at another step length it would drive at the wrong speed; a later best replaces it.
    engine::Log::Warning("Saved ghost '{}' was recorded at {} s steps, the game runs {} s steps; it is not raced",
                         GhostPath(), saved->physicsStep, step);
    return;
  }
  savedLap_ = std::make_shared<const SavedGhost>(std::move(*saved));
}

void GhostVehicle::RaceSavedGhost() {
  LoadSavedLap();
  RaceManager* race = RaceManager::instance.get();
  if (!savedLap_ || !race) return;
  // The clone gets its frames by being copied from this object, so they are placed here before
  // CreateGhostVehicle and cleared after it, leaving the player's recording empty for the first
  // lap.
  vehicleState = savedLap_->frames;
  motorbikeChassisState = savedLap_->chassis;
  savedBest = true;
  savedLapTime = savedLap_->lapTime;
  race->CreateGhostVehicle(gameObject());
  ClearValues();
}

void GhostVehicle::KeepBestLap(float lapTime) {
  LoadSavedLap();
  // An equal time keeps the older lap. With 61.2 s saved, a lap of 61.2 s returns here and one of
  // 61.1 s goes on.
  if (savedLap_ && savedLap_->lapTime <= lapTime) return;
  const std::string path = GhostPath();
  if (path.empty()) return;  // an in-memory preference store keeps nothing
  auto lap = std::make_shared<SavedGhost>();
  lap->track = world().activeScene().name();
  lap->vehicle = VehicleName();
  lap->lapTime = lapTime;
  lap->physicsStep = world().time().fixedDeltaTime();
  // The frames come from the cache and not from vehicleState, which belongs to the lap being
  // recorded.
  lap->frames = vehicleStateCache;
  lap->chassis = motorbikeChassisStateCache;
  // The lap in memory is replaced only after the file was written, so a failed save leaves the
  // next lap to be compared with the older one.
  if (GhostFile::Save(path, *lap)) {
    engine::Log::Info("Saved the ghost of a {} s lap to '{}'", lapTime, path);
    savedLap_ = std::move(lap);
  }
}

// Uses only what LoadSavedLap has already read, so RaceSavedGhost or KeepBestLap must have run
// first; otherwise the run's own frames stay. On equal times the run's lap is kept.
void GhostVehicle::PreferSavedLap(float runBestLapTime) {
  if (!savedLap_ || savedLap_->lapTime >= runBestLapTime) return;
  vehicleState = savedLap_->frames;
  motorbikeChassisState = savedLap_->chassis;
  savedBest = true;
  savedLapTime = savedLap_->lapTime;
}

void GhostVehicle::StartGhost() {
  record = false;
  play = true;
  CurrentFrame = 0;
  playedSteps_ = 0;
  maxDeviation_ = 0;
  // The clone needs no copy of the best lap it came with: it plays vehicleState only.
  vehicleStateCache.clear();
  motorbikeChassisStateCache.clear();
  FindControllers();
  // A ghost of a lap driven in this run shows no message, as savedBest is set only for frames that
  // came from the file.
  if (RaceUI* ui = RaceUI::instance.get(); ui && savedBest)
    ui->ShowRaceInfo("Ghost: your saved best " + RaceManager::FormatTime(savedLapTime), 5, engine::Color::white());
  // The ghost has no laps and no rank: it must not appear in the rank table or the standings.
  for (Statistics* statistics : gameObject().GetComponentsInChildren<Statistics>()) world().Destroy(*statistics);
  for (ProgressTracker* tracker : gameObject().GetComponentsInChildren<ProgressTracker>())
    world().Destroy(*tracker);
  for (engine::AudioSource* source : gameObject().GetComponentsInChildren<engine::AudioSource>()) source->mute = true;
  for (engine::ParticleSystem* particles : gameObject().GetComponentsInChildren<engine::ParticleSystem>())
    particles->gameObject().SetActive(false);
  for (WaypointArrow* arrow : gameObject().GetComponentsInChildren<WaypointArrow>()) arrow->set_enabled(false);
  for (Wheels* wheel : gameObject().GetComponentsInChildren<Wheels>()) wheel->set_enabled(false);
  for (Car_Controller* car : gameObject().GetComponentsInChildren<Car_Controller>()) {
    // The reference is cleared together with the object, so the controller is not left pointing at
    // lights that are gone.
    if (car->brakelightGroup) world().Destroy(*car->brakelightGroup);
    car->brakelightGroup = nullptr;
  }
  for (Motorbike_Controller* bike : gameObject().GetComponentsInChildren<Motorbike_Controller>()) {
    if (bike->brakelightGroup) world().Destroy(*bike->brakelightGroup);
    bike->brakelightGroup = nullptr;
  }
  for (engine::CarController* package : gameObject().GetComponentsInChildren<engine::CarController>()) {
    // The loop takes pointers to the two references so that it can clear the members themselves;
    // copies would leave the package holding its lights.
    for (engine::Ref<engine::SceneObject>* lights : {&package->brakeLights, &package->reverseLights}) {
      if (*lights) (*lights)->SetActive(false);
      *lights = nullptr;
    }
  }
}

}  // namespace Kestrel

// A separate type from ReplayManager::VehicleState in spite of the equal field names, so a change
// to one has to be registered for that one here or there.
BUSGAME_REFLECT_RECORD(Kestrel::VehicleState) {
  using Kestrel::VehicleState;
  type.Field("Position", &VehicleState::Position)
      .Field("Rotation", &VehicleState::Rotation)
      .Field("Velocity", &VehicleState::Velocity)
      .Field("AngularVelocity", &VehicleState::AngularVelocity)
      .Field("Throttle", &VehicleState::Throttle)
      .Field("Brake", &VehicleState::Brake)
      .Field("Handbrake", &VehicleState::Handbrake)
      .Field("Steer", &VehicleState::Steer);
}

BUSGAME_REFLECT_RECORD(Kestrel::MotorbikeChassisState) {
  type.Field("chassisRot", &Kestrel::MotorbikeChassisState::chassisRot);
}

BUSGAME_REFLECT(Kestrel::GhostVehicle) {
  using Kestrel::GhostVehicle;
  // The three properties go through getters because the members behind them are private.
  type.Base<engine::Behaviour>()
      .Field("vehicleState", &GhostVehicle::vehicleState)
      .Field("vehicleStateCache", &GhostVehicle::vehicleStateCache)
      .Field("motorbikeChassisState", &GhostVehicle::motorbikeChassisState)
      .Field("motorbikeChassisStateCache", &GhostVehicle::motorbikeChassisStateCache)
      .Field("record", &GhostVehicle::record)
      .Field("play", &GhostVehicle::play)
      .Field("savedBest", &GhostVehicle::savedBest)
      .Field("savedLapTime", &GhostVehicle::savedLapTime)
      .Property("CurrentFrame", &GhostVehicle::currentFrame)
      .Property("maxPlaybackDeviation", &GhostVehicle::maxPlaybackDeviation)
      .Property("playedSteps", &GhostVehicle::playedSteps)
      .Operation("CacheValues", &GhostVehicle::CacheValues)
      .Operation("UseCachedValues", &GhostVehicle::UseCachedValues)
      .Operation("ClearValues", &GhostVehicle::ClearValues)
      .Operation("StartGhost", &GhostVehicle::StartGhost);
}
