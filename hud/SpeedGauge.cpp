/*
 * Each late update reads the needle's rotation from RaceUI, takes it as a fraction of the needle's
 * sweep and moves the bar's fill towards it.
 */
#include "hud/SpeedGauge.h"

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "hud/RaceUI.h"

namespace Kestrel {

void SpeedGauge::OnStart() {
  if (!bar) bar = GetComponent<engine::Image>();
}

void SpeedGauge::OnLateUpdate() {
  engine::Image* image = bar.get();
  const RaceUI* hud = RaceUI::instance.get();
  if (!image || !hud) return;
  const VehicleUI& v = hud->vehicleUI;
  const float target = engine::Mathf::InverseLerp(v.minNeedleAngle, v.maxNeedleAngle, v.needleRotation);
  // At followSpeed 3, a frame of 0.02 s moves the fill by at most 0.06.
  const float step = followSpeed > 0 ? followSpeed * world().time().unscaledDeltaTime() : 1;
  image->set_fillAmount(engine::Mathf::MoveTowards(image->fillAmount(), target, step));
}

}  // namespace Kestrel

BUSGAME_REFLECT(Kestrel::SpeedGauge) {
  type.Base<engine::Behaviour>()
      .Field("bar", &Kestrel::SpeedGauge::bar)
      .Field("followSpeed", &Kestrel::SpeedGauge::followSpeed);
}
