#pragma once
// A marker over a racer for the overhead minimap camera: it keeps the height it had at its first
// frame (the racer's height then plus `height`) and turns with the racer about the vertical only.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Kestrel {

class RacerPointer : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;
  float height = 25;

  void OnStart() override;
  void OnUpdate() override;

 private:
  float wantedHeight = 0;
  bool heightFixed_ = false;
};

}  // namespace Kestrel
