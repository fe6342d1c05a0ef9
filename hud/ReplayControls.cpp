/*
 * Turns HUD button presses into calls on the replay recorder, or on the camera manager for
 * SwitchCamera. Both are looked up through their static instance at each call, so no reference is
 * kept here. Rewind, fast-forward, pause and exit act on the recorder first and then rewrite the
 * pause caption from the speed it reports, so the caption follows the recorder and not the button
 * pressed.
 */
#include "hud/ReplayControls.h"

#include "camera/CameraManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"
#include "replay/ReplayManager.h"

namespace Kestrel {

namespace {

// A HUD placed in a scene without a recorder keeps its buttons harmless.
ReplayManager* Recorder() {
  return ReplayManager::instance.get();
}

}  // namespace

void ReplayControls::ViewReplay() {
  if (ReplayManager* replay = Recorder()) replay->ViewReplay();
}

void ReplayControls::Rewind() {
  if (ReplayManager* replay = Recorder()) replay->AdjustPlaybackSpeed(rewindSpeed);
  ShowPauseState();
}

void ReplayControls::FastForward() {
  if (ReplayManager* replay = Recorder()) replay->AdjustPlaybackSpeed(fastForwardSpeed);
  ShowPauseState();
}

void ReplayControls::PauseReplay() {
  if (ReplayManager* replay = Recorder()) replay->PauseReplay();
  ShowPauseState();
}

void ReplayControls::ExitReplay() {
  if (ReplayManager* replay = Recorder()) replay->ExitReplay();
  ShowPauseState();
}

// The back input counts only in the Playing state; in other states the press does nothing here.
void ReplayControls::OnUpdate() {
  ReplayManager* replay = Recorder();
  if (replay && replay->replayState == ReplayManager::ReplayState::Playing &&
      world().System<engine::Input>().BackDown())
    ExitReplay();
}

// Call it after the recorder has acted, since it reads the resulting speed: 0 gives "PLAY", while
// -4 or 4 gives "II". With no label or no recorder the caption stays as it was.
void ReplayControls::ShowPauseState() {
  engine::Text* label = pauseLabel.get();
  ReplayManager* replay = Recorder();
  if (label && replay) label->text = replay->PlaybackSpeed() == 0 ? "PLAY" : "II";
}

void ReplayControls::SwitchCamera() {
  if (CameraManager* cameras = CameraManager::instance.get()) cameras->SwicthBetweenReplayCameras();
}

void ReplayControls::SaveReplay() {
  if (ReplayManager* replay = Recorder()) replay->SaveReplay();
}

void ReplayControls::WatchSavedReplay() {
  ReplayManager* replay = Recorder();
  // Playback starts only if the load succeeds.
  if (replay && replay->LoadReplay()) replay->ViewReplay();
}

}  // namespace Kestrel

BUSGAME_REFLECT(Kestrel::ReplayControls) {
  using Kestrel::ReplayControls;
  type.Base<engine::Behaviour>()
      .Field("rewindSpeed", &ReplayControls::rewindSpeed)
      .Field("fastForwardSpeed", &ReplayControls::fastForwardSpeed)
      .Field("pauseLabel", &ReplayControls::pauseLabel)
      .Operation("ViewReplay", &ReplayControls::ViewReplay)
      .Operation("Rewind", &ReplayControls::Rewind)
      .Operation("FastForward", &ReplayControls::FastForward)
      .Operation("PauseReplay", &ReplayControls::PauseReplay)
      .Operation("ExitReplay", &ReplayControls::ExitReplay)
      .Operation("SwitchCamera", &ReplayControls::SwitchCamera)
      .Operation("SaveReplay", &ReplayControls::SaveReplay)
      .Operation("WatchSavedReplay", &ReplayControls::WatchSavedReplay);
}
