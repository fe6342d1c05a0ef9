/*
 * Turns a press into a gradual pedal: pointer events only set a flag, and each update moves
 * inputValue toward 1 or back toward 0 accordingly, so a short tap gives a partial value.
 */
#include "vehicles/UIButton.h"

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"

namespace Kestrel {

void UIButton::OnUpdate() {
  const float direction = buttonPressed ? 1.0f : -1.0f;
  inputValue = engine::Mathf::Clamp(inputValue + direction * inputSensitivity * world().time().deltaTime(),
                                    0.0f, 1.0f);
}

}  // namespace Kestrel

BUSGAME_REFLECT_ENUM(Kestrel::UIButton::ButtonAction) {
  using A = Kestrel::UIButton::ButtonAction;
  e.Value(A::Accelerate, "Accelerate")
      .Value(A::Brake, "Brake")
      .Value(A::Handbrake, "Handbrake")
      .Value(A::SteerLeft, "SteerLeft")
      .Value(A::SteerRight, "SteerRight")
      .Value(A::Nitro, "Nitro")
      .Value(A::SwitchCamera, "SwitchCamera")
      .Value(A::Respawn, "Respawn")
      .Value(A::Pause, "Pause");
}

BUSGAME_REFLECT(Kestrel::UIButton) {
  using Kestrel::UIButton;
  type.Base<engine::Behaviour>()
      .Field("buttonAction", &UIButton::buttonAction)
      .Field("inputValue", &UIButton::inputValue)
      .Field("inputSensitivity", &UIButton::inputSensitivity)
      .Field("buttonPressed", &UIButton::buttonPressed);
}
