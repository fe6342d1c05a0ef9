#pragma once
// The replay's buttons on the HUD: the results panel's replay and save buttons and the replay
// panel's rewind, pause, fast-forward, camera and exit buttons. Each forwards to the scene's
// replay recorder (and the camera manager), so the HUD template needs no reference into the
// race scene. The speeds are the scene's settings.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}  // namespace engine

namespace Kestrel {

class ReplayControls : public engine::Behaviour {
 public:
  int rewindSpeed = -4;      // frames per physics step while rewinding
  int fastForwardSpeed = 4;  // frames per physics step while fast-forwarding
  // Optional: the pause button's caption, which reads "PLAY" while the replay is paused.
  engine::Ref<engine::Text> pauseLabel;

  void ViewReplay();
  void Rewind();
  void FastForward();
  void PauseReplay();
  void ExitReplay();
  void SwitchCamera();
  void SaveReplay();
  // Loads the saved replay over the last race's and plays it.
  void WatchSavedReplay();

  // While a replay plays, the back input (Escape, a pad's B) leaves it, as EXIT does.
  void OnUpdate() override;

 private:
  void ShowPauseState();
};

}  // namespace Kestrel
