#pragma once
// The bones of a posed figure: every transform under a root (the root included), found by its
// object's name. The map keeps the pose the bones had when it was made (the rest pose), so that
// a solver that bends the figure every frame can start again from the same pose each time and
// never accumulates twist.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class BoneMap {
 public:
  BoneMap() = default;
  // Maps the root and all its descendants; where two share a name the first in hierarchy order wins.
  explicit BoneMap(Transform& root);

  Transform* root() const { return bones_.empty() ? nullptr : bones_.front().transform.get(); }
  // The bone of that name, or null when the figure has none (or it was destroyed).
  Transform* Find(std::string_view name) const;
  std::size_t size() const { return bones_.size(); }

  // Remembers the bones' current local poses as the rest pose, and puts them back.
  void CaptureRestPose();
  void RestorePose() const;

  // The bone first, then its descendants in hierarchy order (depth first, children in sibling order).
  static std::vector<Transform*> Chain(Transform& bone);
  // The same into `out` (cleared first), so a caller walking every frame keeps one buffer.
  static void Chain(Transform& bone, std::vector<Transform*>& out);

 private:
  struct Bone {
    Ref<Transform> transform;
    Vector3 restPosition;
    Quaternion restRotation;
  };
  std::vector<Bone> bones_;
  std::unordered_map<std::string, std::size_t> byName_;
};

}  // namespace engine
