#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box around `center` (local), `size` along the local axes, scaled with the transform.
class BoxCollider final : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void set_center(const Vector3& value);
  const Vector3& size() const { return size_; }
  void set_size(const Vector3& value);

  ColliderShape BuildShape() const override;

 private:
  Vector3 center_{0, 0, 0};
  Vector3 size_{1, 1, 1};
};

}  // namespace engine
