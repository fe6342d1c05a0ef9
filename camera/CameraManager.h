#pragma once
// The race camera switcher, as far as the race controller uses it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Kestrel {

class CameraManager : public engine::Behaviour {
 public:
  enum class ActiveCamera { None, StartingGrid, Player, Cinematic };

  inline static engine::Ref<CameraManager> instance;

  void OnCreate() override { instance = this; }
  void ActivateStartingGridCamera() { active = ActiveCamera::StartingGrid; }
  void ActivatePlayerCamera() { active = ActiveCamera::Player; }
  void ActivateCinematicCamera() { active = ActiveCamera::Cinematic; }

  ActiveCamera active = ActiveCamera::None;
};

}  // namespace Kestrel
