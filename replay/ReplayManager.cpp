/*
 * Records the racers' motion and inputs step by step and plays them back on the same vehicles.
 * `replayState` decides what a physics step does: GetRacersAndStartRecording fills the slots and
 * starts recording, StopRecording fixes TotalFrames, and ViewReplay, which needs that count,
 * starts the playing. Playback then moves CurrentFrame by the playback speed and writes the chosen
 * frames into bodies and controllers, starting over near the end of the first racer's list.
 * SaveReplay and LoadReplay exchange the slots with a file through ReplayFile; a loaded replay
 * waits for ViewReplay like a recorded one.
 */
#include "replay/ReplayManager.h"

#include <algorithm>
#include <filesystem>

#include "camera/CameraManager.h"
#include "engine/core/Log.h"
#include "engine/core/Operations.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/Reflect.h"
#include "engine/vehicle/CarController.h"
#include "hud/RaceUI.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "replay/ReplayFile.h"
#include "vehicles/Car_Controller.h"
#include "vehicles/Motorbike_Controller.h"
#include "vehicles/Skidmark.h"

namespace Kestrel {

namespace {

// One fixed name, so a new save takes the place of the one before.
constexpr const char* kReplayFileName = "last_race.replay";
// Recording room reserved at the start, so that the race's steps do not grow the lists (the
// pages are only touched as frames are written): ten minutes of racing.
constexpr float kReservedRecordingSeconds = 600.0f;

}  // namespace

// Publishes this object as the shared instance; if several are created, the last one is found.
void ReplayManager::OnCreate() {
  instance = this;
  replayState = ReplayState::NONE;
}

// A step either plays or records, so frames being played are not recorded again. In the NONE state
// it does nothing.
void ReplayManager::OnPhysicsStep() {
  if (replayState == ReplayState::Playing)
    Playback();
  else if (replayState == ReplayState::Recording)
    Record();
}

void ReplayManager::GetRacersAndStartRecording(const std::vector<Statistics*>& allRacers) {
  // A saved replay watched before this race started is not overwritten by the start.
  if (replayState == ReplayState::Playing) return;
  // Beyond the capacity the extra racers are left out (and said so), so that frame k of every
  // recorded slot still belongs to the same moment.
  if (allRacers.size() > kCapacity)
    engine::Log::Warning("Replay: {} racers, only the first {} are recorded", allRacers.size(), kCapacity);
  racers.resize(std::min(allRacers.size(), kCapacity));
  const float step = world().time().fixedDeltaTime();
  // At a step of 0.02 s this is 600 / 0.02 = 30,000 frames per racer. The test on `step` avoids a
  // division by zero.
  const auto reserved = static_cast<std::size_t>(step > 0.0f ? kReservedRecordingSeconds / step : 0.0f);
  for (std::size_t i = 0; i < racers.size(); ++i) {
    Racer& slot = racers[i];
    // resize keeps the slots of an earlier race, so each one is reset before use; otherwise new
    // frames would follow the old ones.
    slot = Racer{};
    // A null racer keeps its empty slot, so slot numbers still match the positions in `allRacers`.
    // Record and Playback pass over such a slot.
    if (!allRacers[i]) continue;
    slot.vehicleState.reserve(reserved);
    engine::SceneObject& object = allRacers[i]->gameObject();
    slot.racer = &object.transform();
    slot.carController = object.GetComponent<Car_Controller>();
    slot.motorbikeController = object.GetComponent<Motorbike_Controller>();
    slot.physicsCarController = object.GetComponent<engine::CarController>();
  }
  CurrentFrame = 0;
  replayState = ReplayState::Recording;
}

// Has to run before ViewReplay can show a fresh recording, because TotalFrames is not updated
// while frames are being added.
void ReplayManager::StopRecording() {
  replayState = ReplayState::NONE;
  TotalFrames = GetTotalFrames();
}

// The first slot's list sets the length of the whole replay; longer lists are not played to their
// end and shorter ones hold their last frame.
int ReplayManager::GetTotalFrames() const {
  return racers.empty() ? 0 : static_cast<int>(racers.front().vehicleState.size());
}

void ReplayManager::Record() {
  for (Racer& slot : racers) {
    engine::Transform* root = slot.racer.get();
    // A racer that is gone adds no more frames; its list stays shorter and keeps what it has.
    if (!root) continue;
    VehicleState frame;
    frame.Position = root->position();
    frame.Rotation = root->rotation();
    if (auto* body = root->GetComponent<engine::RigidBody>()) {
      frame.Velocity = body->velocity();
      frame.AngularVelocity = body->angularVelocity();
    }
    // One frame per controller present, kit car first, as the record layout asks.
    if (Car_Controller* car = slot.carController.get()) {
      // Each controller gets its own copy of the shared pose, so the inputs of one do not leak
      // into the frame of another.
      VehicleState f = frame;
      f.Throttle = car->motorInput, f.Brake = car->brakeInput, f.Handbrake = car->handbrakeInput;
      f.Steer = car->steerInput;
      slot.vehicleState.push_back(f);
    }
    if (Motorbike_Controller* bike = slot.motorbikeController.get()) {
      VehicleState f = frame;
      // The handbrake is recorded as 0 for a bike, and playback does not hand it back to one.
      f.Throttle = bike->motorInput, f.Brake = bike->brakeInput, f.Handbrake = 0, f.Steer = bike->steerInput;
      slot.vehicleState.push_back(f);
    }
    if (engine::CarController* bus = slot.physicsCarController.get()) {
      VehicleState f = frame;
      f.Throttle = bus->gasInput, f.Brake = bus->brakeInput, f.Handbrake = bus->handbrakeInput;
      f.Steer = bus->steerInput;
      slot.vehicleState.push_back(f);
    }
    if (engine::Transform* chassis = slot.motorbikeChassis.get())
      slot.motorbikeChassisState.push_back({chassis->localRotation()});
  }
}

void ReplayManager::ViewReplay() {
  // Leaves before the camera, inputs or race state are touched, so a call with nothing recorded
  // changes nothing.
  if (TotalFrames <= 0) return;
  if (CameraManager* cameras = CameraManager::instance.get()) cameras->ActivateCinematicCamera();
  DisableInputs();
  if (RaceManager* race = RaceManager::instance.get()) race->SwitchRaceState(RaceManager::RaceState::Replay);
  replayState = ReplayState::Playing;
  // Only a replay viewed from its start clears the marks; one entered further on keeps those
  // already drawn.
  if (CurrentFrame <= 2) ResetRaceValues();
}

// Runs once per physics step while playing. A speed of 1 shows consecutive frames, a speed of 4
// shows every fourth and a negative speed runs backwards.
void ReplayManager::Playback() {
  CurrentFrame += playbackSpeed_;
  // Ends a rewind at the start. From frame 5 at speed -4 the index becomes 1, so the speed returns
  // to 1 and the replay runs forward again.
  if (CurrentFrame <= 2) AdjustPlaybackSpeed(1);
  // One step of a fast rewind can pass the start; the start is frame 0.
  CurrentFrame = std::max(CurrentFrame, 0);
  const int firstFrames = GetTotalFrames();
  for (Racer& slot : racers) {
    // Tested before the first slot is written. With 500 frames, reaching 499 sets CurrentFrame to
    // 0 in the first pass, so all racers jump to frame 0 together and the later passes do not
    // restart again.
    if (CurrentFrame >= firstFrames - 1) RestartReplay();
    if (slot.vehicleState.empty() || !slot.racer) continue;
    // A racer with fewer frames than the first holds its last one.
    const auto index =
        static_cast<std::size_t>(std::min<int>(CurrentFrame, static_cast<int>(slot.vehicleState.size()) - 1));
    // The index is limited by this racer's own list: with 300 frames here and CurrentFrame at 420,
    // frame 299 is shown.
    SetVehicleStateFromReplayFrame(slot, slot.vehicleState[index]);
    if (engine::Transform* chassis = slot.motorbikeChassis.get();
        chassis && index < slot.motorbikeChassisState.size())
      chassis->set_localRotation(slot.motorbikeChassisState[index].chassisRot);
  }
  // A fraction and not a percentage: frame 250 of 500 gives 0.5.
  ReplayPercent = TotalFrames > 0 ? static_cast<float>(CurrentFrame) / static_cast<float>(TotalFrames) : 0.0f;
}

// Needs a live `slot.racer`, which Playback has checked. The body's mode is chosen anew for each
// frame, so a change of speed takes effect with the next frame played.
void ReplayManager::SetVehicleStateFromReplayFrame(Racer& slot, const VehicleState& frame) {
  engine::Transform& root = *slot.racer;
  engine::RigidBody* body = root.GetComponent<engine::RigidBody>();
  if (body) {
    if (playbackSpeed_ == 1) {
      body->set_isKinematic(false);
      body->MovePosition(frame.Position);
      body->MoveRotation(frame.Rotation);
    } else {
      // Jumps through the recording: physics must not fight them.
      body->set_isKinematic(true);
      root.SetPositionAndRotation(frame.Position, frame.Rotation);
    }
    // At normal speed these let the body move on between two frames as it did in the race.
    body->set_velocity(frame.Velocity);
    body->set_angularVelocity(frame.AngularVelocity);
  } else {
    root.SetPositionAndRotation(frame.Position, frame.Rotation);
  }
  // The recorded inputs replace whatever the controller held, so that it does not work against the
  // recorded motion.
  if (Car_Controller* car = slot.carController.get()) {
    car->motorInput = frame.Throttle, car->brakeInput = frame.Brake, car->handbrakeInput = frame.Handbrake;
    car->steerInput = frame.Steer;
  }
  if (Motorbike_Controller* bike = slot.motorbikeController.get()) {
    bike->motorInput = frame.Throttle, bike->brakeInput = frame.Brake, bike->steerInput = frame.Steer;
  }
  if (engine::CarController* bus = slot.physicsCarController.get()) {
    // The frozen bus holds its parking brake and reads the keyboard; the recording drives it.
    bus->canControl = true;
    bus->externalController = true;
    bus->gasInput = frame.Throttle, bus->brakeInput = frame.Brake, bus->handbrakeInput = frame.Handbrake;
    bus->steerInput = frame.Steer;
  }
}

void ReplayManager::RestartReplay() {
  // Without a HUD there is no fade to show.
  if (RaceUI* ui = RaceUI::instance.get()) ui->StartRoutine("ScreenFadeOut", engine::CallArg(0.3f));
  // The marks of the last run go, as the same driving is about to be shown again.
  ResetRaceValues();
  CurrentFrame = 0;
  ++restarts_;
}

// Takes control away from the racers so that the recording is what writes their inputs. Without a
// race manager it does nothing.
void ReplayManager::DisableInputs() {
  RaceManager* race = RaceManager::instance.get();
  if (!race) return;
  for (const Racer& slot : racers)
    if (slot.racer) race->DisableRacerInput(slot.racer->gameObject());
}

void ReplayManager::ResetRaceValues() {
  if (Skidmark* marks = world().FindObjectOfType<Skidmark>()) marks->ClearSkidmarks();
}

// Works as a toggle: asking for the speed already set returns to 1, so 4 followed by 4 gives
// normal speed, while asking for 1 gives 1 from any state.
void ReplayManager::AdjustPlaybackSpeed(int s) {
  playbackSpeed_ = s == playbackSpeed_ ? 1 : s;
  // Lifts the time scale of a pause, so choosing a speed while paused also resumes. A scale above
  // 1 is left alone.
  if (world().time().timeScale() < 1) world().time().set_timeScale(1);
}

// A playback speed of 0 is the mark of a pause. Resuming goes to speed 1, not to the fast or
// backward speed in use before it.
void ReplayManager::PauseReplay() {
  if (playbackSpeed_ == 0) {
    playbackSpeed_ = 1;
    world().time().set_timeScale(1);
  } else {
    playbackSpeed_ = 0;
    world().time().set_timeScale(0);
  }
}

void ReplayManager::ExitReplay() {
  if (RaceManager* race = RaceManager::instance.get())
    race->SwitchRaceState(RaceManager::RaceState::Complete);
  // Also undoes a pause: the speed goes from 0 to 1 and the time scale from 0 to 1, so the game
  // does not stay frozen after the replay.
  AdjustPlaybackSpeed(1);
}

// Puts the replay in the folder of the preference file. An empty result means there is no such
// folder, and both SaveReplay and LoadReplay test for it.
std::string ReplayManager::ReplayFilePath() const {
  const engine::PrefStore& store = world().System<engine::Prefs>().store();
  if (!store.persistent()) return {};
  return (std::filesystem::path(store.path()).parent_path() / kReplayFileName).string();
}

bool ReplayManager::SaveReplay() {
  const std::string path = ReplayFilePath();
  if (path.empty()) {
    engine::Log::Warning(
        "Replay not saved: the preferences are kept in memory, so there is no folder for it");
    return false;
  }
  // Measured on the first slot, like the length of the replay itself.
  if (GetTotalFrames() <= 0) {
    engine::Log::Warning("Replay not saved: nothing was recorded");
    return false;
  }
  std::vector<ReplayFile::Track> tracks;
  for (const Racer& slot : racers) {
    ReplayFile::Track track;
    // A racer that no longer exists is saved with an empty name, and its frames are kept. On
    // loading it normally gets a racer through the second pass.
    track.name = slot.racer ? slot.racer->gameObject().name() : std::string();
    // A copy, so the replay can still be viewed after saving.
    track.frames = slot.vehicleState;
    tracks.push_back(std::move(track));
  }
  std::string problem;
  if (!ReplayFile::Write(path, tracks, problem)) {
    engine::Log::Error("Replay not saved to {}: {}", path, problem);
    return false;
  }
  engine::Log::Info("Replay saved to {} ({} frames)", path, GetTotalFrames());
  return true;
}

// The current recording is replaced only at the end, so a false result leaves it as it was. A
// missing file is the normal case before the first save and is not logged.
bool ReplayManager::LoadReplay() {
  const std::string path = ReplayFilePath();
  if (path.empty() || !std::filesystem::exists(path)) return false;
  std::vector<ReplayFile::Track> tracks;
  std::string problem;
  if (!ReplayFile::Read(path, tracks, problem)) {
    ReplayFile::MoveAside(path, problem);
    return false;
  }
  // The saved racers go to this race's racers by name first; a saved racer whose name is not
  // here takes the next racer left over (another livery drives its line), and one with no racer
  // left over is skipped.
  std::vector<Statistics*> present = world().FindObjectsOfType<Statistics>();
  std::vector<bool> used(present.size(), false);
  // The index into `present` of the racer that takes over each saved track, or -1 while it has
  // none.
  std::vector<int> owner(tracks.size(), -1);
  // Names are settled for all tracks before any racer is given away. With A and B saved and B and
  // C present, B gets its own line and A goes to C; in a single pass A would have taken B. Racers
  // of the same name are paired in order, since `used` lets each be taken once.
  for (std::size_t t = 0; t < tracks.size(); ++t)
    for (std::size_t i = 0; i < present.size() && owner[t] < 0; ++i)
      if (!used[i] && present[i]->gameObject().name() == tracks[t].name)
        used[i] = true, owner[t] = static_cast<int>(i);
  for (std::size_t t = 0; t < tracks.size(); ++t)
    for (std::size_t i = 0; i < present.size() && owner[t] < 0; ++i)
      if (!used[i]) used[i] = true, owner[t] = static_cast<int>(i);
  std::vector<Racer> loaded;
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    if (owner[t] < 0) {
      engine::Log::Warning("Replay {}: no racer left for the saved racer '{}'", path, tracks[t].name);
      // Skipped tracks leave no gap, so slot numbers can differ from the track numbers in the
      // file.
      continue;
    }
    engine::SceneObject& object = present[static_cast<std::size_t>(owner[t])]->gameObject();
    Racer slot;
    slot.racer = &object.transform();
    slot.carController = object.GetComponent<Car_Controller>();
    slot.motorbikeController = object.GetComponent<Motorbike_Controller>();
    slot.physicsCarController = object.GetComponent<engine::CarController>();
    // The frames are moved, as the track's list is not needed again; only its name is read in this
    // loop.
    slot.vehicleState = std::move(tracks[t].frames);
    loaded.push_back(std::move(slot));
  }
  // Reached when the scene has no racers at all, since otherwise at least the first track finds
  // one.
  if (loaded.empty()) {
    engine::Log::Error("Replay {} was not loaded: this race has no racers", path);
    return false;
  }
  racers = std::move(loaded);
  // Stops a recording in progress, which would otherwise append new frames to the loaded ones.
  replayState = ReplayState::NONE;
  CurrentFrame = 0;
  // The first slot has changed, so the length is taken again; ViewReplay would otherwise go by the
  // count of the old recording.
  TotalFrames = GetTotalFrames();
  engine::Log::Info("Replay loaded from {} ({} frames)", path, TotalFrames);
  return true;
}

}  // namespace Kestrel

BUSGAME_REFLECT_ENUM(Kestrel::ReplayManager::ReplayState) {
  using S = Kestrel::ReplayManager::ReplayState;
  e.Value(S::Recording, "Recording").Value(S::Playing, "Playing").Value(S::NONE, "NONE");
}

BUSGAME_REFLECT_RECORD(Kestrel::ReplayManager::VehicleState) {
  using V = Kestrel::ReplayManager::VehicleState;
  type.Field("Position", &V::Position)
      .Field("Rotation", &V::Rotation)
      .Field("Velocity", &V::Velocity)
      .Field("AngularVelocity", &V::AngularVelocity)
      .Field("Throttle", &V::Throttle)
      .Field("Brake", &V::Brake)
      .Field("Handbrake", &V::Handbrake)
      .Field("Steer", &V::Steer);
}

BUSGAME_REFLECT_RECORD(Kestrel::ReplayManager::MotorbikeChassisState) {
  type.Field("chassisRot", &Kestrel::ReplayManager::MotorbikeChassisState::chassisRot);
}

// Covers the frames as well as the references, so a slot can be inspected as a whole.
BUSGAME_REFLECT_RECORD(Kestrel::ReplayManager::Racer) {
  using R = Kestrel::ReplayManager::Racer;
  type.Field("racer", &R::racer)
      .Field("vehicleState", &R::vehicleState)
      .Field("carController", &R::carController)
      .Field("motorbikeController", &R::motorbikeController)
      .Field("physicsCarController", &R::physicsCarController)
      .Field("motorbikeChassis", &R::motorbikeChassis)
      .Field("motorbikeChassisState", &R::motorbikeChassisState);
}

BUSGAME_REFLECT(Kestrel::ReplayManager) {
  using Kestrel::ReplayManager;
  // TotalFrames and GetTotalFrames can differ: the field holds the count fixed by StopRecording or
  // LoadReplay, while the operation counts the first slot's list at the moment of the call.
  type.Base<engine::Behaviour>()
      .Field("replayState", &ReplayManager::replayState)
      .Field("racers", &ReplayManager::racers)
      .Field("CurrentFrame", &ReplayManager::CurrentFrame)
      .Field("TotalFrames", &ReplayManager::TotalFrames)
      .Field("ReplayPercent", &ReplayManager::ReplayPercent)
      .Property("PlaybackSpeed", &ReplayManager::PlaybackSpeed)
      .Property("restarts", &ReplayManager::restarts)
      .Operation("GetTotalFrames", &ReplayManager::GetTotalFrames)
      .Operation("StopRecording", &ReplayManager::StopRecording)
      .Operation("ViewReplay", &ReplayManager::ViewReplay)
      .Operation("AdjustPlaybackSpeed", &ReplayManager::AdjustPlaybackSpeed)
      .Operation("PauseReplay", &ReplayManager::PauseReplay)
      .Operation("ExitReplay", &ReplayManager::ExitReplay)
      .Operation("SaveReplay", &ReplayManager::SaveReplay)
      .Operation("LoadReplay", &ReplayManager::LoadReplay);
}
