/*
 * Connects the on-screen buttons to the player's vehicle controls. At start it finds the
 * PlayerControl and walks the buttons below its own object: held controls such as throttle and
 * steering become references in the InputManager's mobile record, while respawn, camera and pause
 * get click listeners. UpdateControls is separate: it reads the stored steering choice, shows the
 * matching panel and sets the steering type on the control it is given.
 */
#include "vehicles/MobileControlManager.h"

#include "camera/PlayerCamera.h"
#include "engine/core/Operations.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "hud/RaceUI.h"
#include "vehicles/InputManager.h"
#include "vehicles/PlayerControl.h"
#include "vehicles/UIButton.h"

namespace Kestrel {

namespace {
constexpr const char* kMobileControlTypeKey = "MobileControlType";
}  // namespace

void MobileControlManager::OnCreate() {
  instance = this;
  engine::PrefStore& prefs = world().System<engine::Prefs>().store();
  // Written only when no choice is stored, so an earlier choice survives and UpdateControls finds
  // a known value on a first run.
  if (!prefs.HasKey(kMobileControlTypeKey)) prefs.SetString(kMobileControlTypeKey, "Touch");
}

void MobileControlManager::OnStart() {
  // Must come before the binding, which returns without doing anything while playerControl_ is
  // empty.
  playerControl_ = world().FindObjectOfType<PlayerControl>();
  SetMobileUiButtons();
}

void MobileControlManager::UpdateControls(PlayerControl& control) {
  const std::string type = world().System<engine::Prefs>().store().GetString(kMobileControlTypeKey);
  auto show = [](const engine::Ref<engine::SceneObject>& panel, bool active) {
    if (engine::SceneObject* p = panel.get()) p->SetActive(active);
  };
  // A stored string other than these two changes neither the panels nor the steering type.
  if (type == "Touch") {
    show(touchPanel, true);
    show(tiltPanel, false);
    control.mobileSteerType = PlayerControl::MobileSteerType::TouchSteer;
  } else if (type == "Tilt") {
    show(touchPanel, false);
    show(tiltPanel, true);
    control.mobileSteerType = PlayerControl::MobileSteerType::TiltToSteer;
  }
}

void MobileControlManager::SetMobileUiButtons() {
  InputManager* inputs = InputManager::instance.get();
  PlayerControl* control = playerControl_.get();
  if (!inputs || !control) return;
  MobileInput& mobile = inputs->mobileInput;
  engine::World& w = world();
  // If two buttons share a held action, the one visited later keeps the slot.
  for (UIButton* button : gameObject().GetComponentsInChildren<UIButton>()) {
    engine::Button* click = button->GetComponent<engine::Button>();
    switch (button->buttonAction) {
      case UIButton::ButtonAction::Accelerate:
        mobile.accelerate = button;
        break;
      case UIButton::ButtonAction::Brake:
        mobile.brake = button;
        break;
      case UIButton::ButtonAction::Handbrake:
        mobile.handBrake = button;
        break;
      case UIButton::ButtonAction::SteerLeft:
        mobile.steerLeft = button;
        break;
      case UIButton::ButtonAction::SteerRight:
        mobile.steerRight = button;
        break;
      case UIButton::ButtonAction::Nitro:
        mobile.nitro = button;
        break;
      case UIButton::ButtonAction::Respawn:
        if (click) {
          // The listener may outlive the control, so it holds a Ref and tests it on each click
          // instead of keeping the raw pointer.
          engine::Ref<PlayerControl> target = control;
          click->AddListener([target] {
            if (PlayerControl* c = target.get()) c->Respawn();
          });
        }
        break;
      case UIButton::ButtonAction::SwitchCamera:
        if (click && control->playerCam) {
          // The camera is picked at binding time, so one assigned to the control later is not the
          // one this button switches.
          engine::Ref<PlayerCamera> cam = control->playerCam;
          click->AddListener([cam] {
            if (PlayerCamera* c = cam.get()) c->SwitchCameras();
          });
        }
        break;
      case UIButton::ButtonAction::Pause:
        // A HUD must exist at binding time for the button to get its listener, even though each
        // click looks it up afresh.
        if (click && RaceUI::instance) {
          // The HUD current at click time; PauseResume is the HUD's reflected operation.
          click->AddListener([&w] {
            RaceUI* ui = RaceUI::instance.get();
            const engine::OperationCaller* caller = engine::GetOperationCaller();
            if (ui && caller) w.Guard(ui, "PauseResume", [&] { caller->Call(*ui, "PauseResume", {}); });
          });
        }
        break;
    }
  }
}

}  // namespace Kestrel

BUSGAME_REFLECT(Kestrel::MobileControlManager) {
  using Kestrel::MobileControlManager;
  type.Base<engine::Behaviour>()
      .Field("touchPanel", &MobileControlManager::touchPanel)
      .Field("tiltPanel", &MobileControlManager::tiltPanel)
      .Operation("SetMobileUiButtons", &MobileControlManager::SetMobileUiButtons);
}
