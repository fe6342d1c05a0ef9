#pragma once
// Circles the player's vehicle at a fixed distance and height, turning steadily in real time, so
// it keeps moving behind the results and the menus while the game is paused.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Kestrel {

class OrbitAroundCamera : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;  // found by the "Player" tag while empty
  float distance = 7;
  float height = 1;
  float rotateSpeed = 5;  // degrees per second of real time

  void OnUpdate() override;
  void OnLateUpdate() override;

  float angle() const { return x; }

 private:
  float x = 0;
};

}  // namespace Kestrel
