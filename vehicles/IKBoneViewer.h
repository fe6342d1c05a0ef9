#pragma once
// A marker on a posed figure that lists its bones from a root, so that a debug view can draw
// them in one colour. It does nothing while the game runs.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"

namespace Kestrel {

class IKBoneViewer : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> rootNode;
  engine::Color gizmoColor{1, 0, 0, 1};
  std::vector<engine::Ref<engine::Transform>> childBones;
};

}  // namespace Kestrel
