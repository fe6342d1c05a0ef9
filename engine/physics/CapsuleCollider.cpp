/*
 * Turns a centre, radius, height and axis into one of Bullet's three capsule shapes. Setters store
 * their value and then report through ShapeChanged; BuildShape combines the fields with the
 * transform's scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ShapeHelpers.h"
#include "engine/reflect/Reflect.h"

namespace engine {

void CapsuleCollider::set_center(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

void CapsuleCollider::set_radius(float value) {
  radius_ = value;
  ShapeChanged();
}

void CapsuleCollider::set_height(float value) {
  height_ = value;
  ShapeChanged();
}

void CapsuleCollider::set_direction(int axis) {
  // direction_ indexes the scale and selects the shape class in BuildShape, so a bad axis is
  // refused before anything changes.
  if (axis < 0 || axis > 2) {
    Log::Error("{}: capsule direction {} is not an axis (0, 1 or 2); keeping {}", Describe(), axis,
               direction_);
    return;
  }
  direction_ = axis;
  ShapeChanged();
}

ColliderShape CapsuleCollider::BuildShape() const {
  const Vector3 scale = AbsScale(transform());
  const float along = scale[direction_];
  // The modulo picks the other two axes: for direction 2 they are 0 and 1. A capsule has a round
  // cross-section, so the larger scale wins.
  const float across = std::max(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
  const float radius = std::abs(radius_) * across;
  // Bullet's height excludes the caps: height 2 with radius 0.5 leaves 1. When the caps alone
  // exceed the height, zero leaves a sphere of that radius.
  const float straight = std::max(0.0f, std::abs(height_) * along - 2.0f * radius);
  ColliderShape out;
  // Bullet has a class for each axis; the plain btCapsuleShape stands along y.
  if (direction_ == 0)
    out.shape = std::make_unique<btCapsuleShapeX>(radius, straight);
  else if (direction_ == 2)
    out.shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
  else
    out.shape = std::make_unique<btCapsuleShape>(radius, straight);
  out.offset.setOrigin(ToBt(Vector3::Scale(center_, transform().lossyScale())));
  return out;
}

}  // namespace engine

BUSGAME_REFLECT(engine::CapsuleCollider) {
  using engine::CapsuleCollider;
  type.Base<engine::Collider>()
      .Property("center", &CapsuleCollider::center, &CapsuleCollider::set_center)
      .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::set_radius)
      .Property("height", &CapsuleCollider::height, &CapsuleCollider::set_height)
      .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::set_direction);
}
