#pragma once
// Marks a camera mount on a vehicle template: an empty child the player camera can sit on.
#include "engine/core/Behaviour.h"

namespace Kestrel {

enum class CameraMode { Chase = 0, Fixed = 1, FirstPerson = 2 };

class ChildCameraPosition : public engine::Behaviour {
 public:
  // FirstPerson mounts let the player look around; any other value is a fixed mount.
  CameraMode mode = CameraMode::Fixed;
};

}  // namespace Kestrel
