#pragma once
// A trackside camera: of the fixed positions placed along the track it always stands at the one
// nearest the followed vehicle, looks at it, and narrows its field of view as the vehicle comes
// close. The replay watches the race through it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Kestrel {

class CinematicCamera : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;                 // found by the "Player" tag while empty
  engine::Ref<engine::Transform> CameraPositionsParent;  // its descendants are the positions
  std::vector<engine::Ref<engine::Transform>> cameraPositions;

  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

  // The field of view that a vehicle d metres away asks for: 30 degrees up to 30 m, widening
  // towards 60 far away.
  static float WantedFieldOfView(float distance);

 private:
  engine::Transform* GetClosestCameraPosition();
  engine::Ref<engine::Transform> closestPosition;
};

}  // namespace Kestrel
