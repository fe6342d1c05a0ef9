#pragma once
// A bar that shows the HUD's speedometer reading: the needle angle between its rest and end
// stop as a fill amount. It lets a flat HUD show the same swing as the needle.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Kestrel {

class SpeedGauge : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> bar;  // the image on this object when empty
  // How fast the bar follows the needle, in fill per second (0 = at once).
  float followSpeed = 3;

  void OnStart() override;
  void OnLateUpdate() override;
};

}  // namespace Kestrel
