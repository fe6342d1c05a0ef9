#pragma once
// On the player's racer: turns the scene's guidance arrow (the object named "WaypointArrow")
// towards the racer's next route node, about the vertical only. The arrow shows only while the
// race runs; the ghost switches this component off on its copy.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Kestrel {

class Statistics;

class WaypointArrow : public engine::Behaviour {
 public:
  float rotateSpeed = 2;
  bool show = true;

  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Ref<Statistics> _stats;
  engine::Ref<engine::Transform> waypointArrow;
};

}  // namespace Kestrel
