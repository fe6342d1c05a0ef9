/*
 * Turns a centre and size into a Bullet box for the physics world. The setters store the value
 * first and then call ShapeChanged, and BuildShape reads the current fields and the transform's
 * scale.
 */
#include "engine/physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ShapeHelpers.h"
#include "engine/reflect/Reflect.h"

namespace engine {

void BoxCollider::set_center(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

void BoxCollider::set_size(const Vector3& value) {
  size_ = value;
  ShapeChanged();
}

ColliderShape BoxCollider::BuildShape() const {
  const Vector3 scale = AbsScale(transform());
  // Bullet takes half extents, and negative sizes count as positive: size (2,-1,1) at scale
  // (1,3,1) gives (1, 1.5, 0.5).
  const Vector3 half =
      Vector3::Scale(Vector3{std::abs(size_.x), std::abs(size_.y), std::abs(size_.z)}, scale) * 0.5f;
  ColliderShape out;
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // The margin lies inside the box; thin boxes need a thinner one to keep their corners.
  const float smallest = std::min({half.x, half.y, half.z});
  // A fifth of the smallest half extent, held within 0.0001..0.04: 0.1 gives 0.02, 0.5 gives 0.04,
  // and a flat box still gets 0.0001.
  box->setMargin(std::min(0.04f, std::max(smallest * 0.2f, 1e-4f)));
  out.shape = std::move(box);
  // The signed scale is used here, so a mirrored object also mirrors the centre's offset.
  out.offset.setOrigin(ToBt(Vector3::Scale(center_, transform().lossyScale())));
  return out;
}

}  // namespace engine

BUSGAME_REFLECT(engine::BoxCollider) {
  using engine::BoxCollider;
  type.Base<engine::Collider>()
      .Property("center", &BoxCollider::center, &BoxCollider::set_center)
      .Property("size", &BoxCollider::size, &BoxCollider::set_size);
}
