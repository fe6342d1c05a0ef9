#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule: `height` end to end (caps included) along local axis `direction` (0 x, 1 y, 2 z).
class CapsuleCollider final : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void set_center(const Vector3& value);
  float radius() const { return radius_; }
  void set_radius(float value);
  float height() const { return height_; }
  void set_height(float value);
  int direction() const { return direction_; }
  void set_direction(int axis);

  ColliderShape BuildShape() const override;

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
