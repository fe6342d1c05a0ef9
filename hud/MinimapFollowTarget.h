#pragma once
// Keeps the minimap camera above the player, after all movement of the frame; optionally turns
// the map with the player's heading.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Kestrel {

class MinimapFollowTarget : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;  // found by the "Player" tag when empty
  float height = 100;
  bool followPosition = true;
  bool followRotation = false;

  void OnUpdate() override;
  void OnLateUpdate() override;
};

}  // namespace Kestrel
