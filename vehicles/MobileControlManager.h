#pragma once
// Sits on the on-screen control canvas: binds its on-screen controls into the InputManager and
// shows the touch-steering or the tilt-steering panel by the stored choice.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Kestrel {

class PlayerControl;

class MobileControlManager : public engine::Behaviour {
 public:
  inline static engine::Ref<MobileControlManager> instance;

  engine::Ref<engine::SceneObject> touchPanel;
  engine::Ref<engine::SceneObject> tiltPanel;

  void OnCreate() override;
  void OnStart() override;

  /// Shows the stored layout's panel and sets the control's steering type.
  void UpdateControls(PlayerControl& control);
  /// Binds the active on-screen controls below this object.
  void SetMobileUiButtons();

  PlayerControl* playerControl() const { return playerControl_.get(); }

 private:
  engine::Ref<PlayerControl> playerControl_;
};

}  // namespace Kestrel
