/*
 * Connects a collider to its world's PhysicsWorld: enabling registers it, disabling unregisters
 * it, and changes to the trigger flag or material are passed on through ShapeChanged. A material
 * is either shared or an own instance, which material() creates on first use.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Reflect.h"

namespace engine {

Collider::~Collider() = default;

void Collider::set_isTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  ShapeChanged();
}

RigidBody* Collider::attachedRigidbody() const {
  return body_.Get(*this);
}

void Collider::set_sharedMaterial(std::shared_ptr<PhysicMaterial> material) {
  sharedMaterial_ = std::move(material);
  // Drops the own instance, otherwise material() would go on returning a copy made from the
  // previous shared material.
  instanceMaterial_.reset();
  ShapeChanged();
}

std::shared_ptr<PhysicMaterial> Collider::material() {
  // The first call creates the instance and reports a change, so a mere read has side effects;
  // later calls return the same object.
  if (!instanceMaterial_) {
    instanceMaterial_ =
        sharedMaterial_ ? sharedMaterial_->Instantiate() : PhysicMaterial("Default").Instantiate();
    ShapeChanged();
  }
  return instanceMaterial_;
}

void Collider::set_material(std::shared_ptr<PhysicMaterial> material) {
  // After a null material, the next material() call instantiates afresh from the shared one.
  instanceMaterial_ = std::move(material);
  ShapeChanged();
}

Bounds Collider::bounds() const {
  // Without a slot or a world, the answer is an empty box at the object's position.
  if (slot_ < 0 || !attached()) return {transform().position(), Vector3::zero()};
  return world().System<PhysicsWorld>().BoundsOf(*this);
}

void Collider::OnEnable() {
  world().System<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
  // The lookup may yield null, in which case there is nothing to unregister from.
  if (auto* physics = world().FindSystem<PhysicsWorld>()) physics->Unregister(*this);
}

void Collider::ShapeChanged() {
  // Setters may run before registration; the value is then just stored and nothing is notified.
  if (slot_ < 0 || !attached()) return;
  if (auto* physics = world().FindSystem<PhysicsWorld>()) physics->ShapeChanged(*this);
}

}  // namespace engine

BUSGAME_REFLECT(engine::Collider) {
  using engine::Collider;
  type.Base<engine::Behaviour>()
      .Property("isTrigger", &Collider::isTrigger, &Collider::set_isTrigger)
      .Property("sharedMaterial", &Collider::sharedMaterial, &Collider::set_sharedMaterial)
      .Property("attachedRigidbody",
                [](const Collider& c) { return engine::Ref<engine::RigidBody>(c.attachedRigidbody()); });
}
