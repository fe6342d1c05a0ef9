/*
 * Describes a ball by centre and radius and turns it into a Bullet sphere, with setters that store
 * the value before calling ShapeChanged().
 */
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ShapeHelpers.h"
#include "engine/reflect/Reflect.h"

namespace engine {

void SphereCollider::set_center(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

void SphereCollider::set_radius(float value) {
  radius_ = value;
  ShapeChanged();
}

ColliderShape SphereCollider::BuildShape() const {
  ColliderShape out;
  // The radius ignores signs: 0.5 under a scale of (1, -3, 2) becomes 1.5. The offset keeps them,
  // so a mirrored transform also mirrors the centre.
  out.shape = std::make_unique<btSphereShape>(std::abs(radius_) * MaxComponent(AbsScale(transform())));
  out.offset.setOrigin(ToBt(Vector3::Scale(center_, transform().lossyScale())));
  return out;
}

}  // namespace engine

BUSGAME_REFLECT(engine::SphereCollider) {
  using engine::SphereCollider;
  type.Base<engine::Collider>()
      .Property("center", &SphereCollider::center, &SphereCollider::set_center)
      .Property("radius", &SphereCollider::radius, &SphereCollider::set_radius);
}
