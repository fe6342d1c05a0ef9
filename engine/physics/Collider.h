#pragma once
// Base of every collider. A collider under a rigid body (on its object or a child) is one part of
// that body's compound shape; a collider with no rigid body above it is static scenery. Triggers
// take part in overlap tests only and are reported through OnTriggerEnter/Stay/Exit.
#include <memory>

#include "engine/assets/Mesh.h"  // Bounds
#include "engine/core/Behaviour.h"
#include "engine/physics/BodyAbove.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class RigidBody;
class PhysicsWorld;
struct ColliderShape;

// Aligned to a cache line, with what the physics world's walks and contacts ask of every collider
// on the line after the behaviour's own.
class alignas(64) Collider : public Behaviour {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void set_isTrigger(bool value);

  // The rigid body this collider moves with: the nearest one on this object or its parents.
  RigidBody* attachedRigidbody() const;

  // The material as set (shared with every collider that names it); may be null (default surface).
  const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return sharedMaterial_; }
  void set_sharedMaterial(std::shared_ptr<PhysicMaterial> material);
  // This collider's own copy of the material, made on first use: "NAME (Instance)". Without a
  // shared material the copy starts from the default surface, named "Default (Instance)".
  std::shared_ptr<PhysicMaterial> material();
  void set_material(std::shared_ptr<PhysicMaterial> material);
  // What touches see: the own copy when there is one, else the shared material (may be null).
  const std::shared_ptr<PhysicMaterial>& activeMaterial() const {
    return instanceMaterial_ ? instanceMaterial_ : sharedMaterial_;
  }

  // World-space box around the collider as the physics world last placed it.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

  // The shape in this collider's frame with the transform's scale applied. Called by the physics
  // world whenever the collider is (re)built.
  virtual ColliderShape BuildShape() const = 0;

 protected:
  Collider() = default;
  // Size, centre or mesh changed: the physics world rebuilds the shape before its next step.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  int slot_ = -1;  // index into the physics world's collider table while registered
  BodyAbove body_;
  std::shared_ptr<PhysicMaterial> sharedMaterial_;
  std::shared_ptr<PhysicMaterial> instanceMaterial_;
};

}  // namespace engine
