#pragma once
// Marks the parent of the starting-grid slots. The slots themselves are the container's
// descendants; the fields here only serve the editor drawing.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"

namespace Kestrel {

class SpawnpointContainer : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> spawnpoints;
  engine::Color spawnpointColor{1.0f, 0.0f, 0.0f, 0.5f};
};

}  // namespace Kestrel
