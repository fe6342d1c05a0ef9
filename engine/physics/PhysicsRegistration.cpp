/*
 * One call to RegisterTypes names the physics types to the reflection layer, colliders and bodies
 * as well as smaller ones such as ForceMode and JointSpring; a physics type left out of the list
 * is not registered here.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "engine/reflect/RegisterTypes.h"

namespace engine {

void RegisterPhysics() {
  RegisterTypes<Collider, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, TerrainCollider,
                Terrain, RigidbodyConstraints, ForceMode, RigidBody, WheelFrictionCurve, JointSpring,
                WheelCollider, PhysicMaterialCombine>();
}

}  // namespace engine
