#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A ball; the radius grows with the largest axis of the transform's scale.
class SphereCollider final : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void set_center(const Vector3& value);
  float radius() const { return radius_; }
  void set_radius(float value);

  ColliderShape BuildShape() const override;

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
};

}  // namespace engine
