#pragma once
// The physics system of a world (world.System<PhysicsWorld>()): one Bullet dynamics world, the
// tables that map Bullet objects back to components, and the queries.
//
// Each fixed step:
//   1. bodies and colliders added, removed, re-parented or resized since the last step are rebuilt;
//      layer and collision-matrix changes are picked up
//   2. poses that game code moved (Transform::poseVersion) are pushed into the simulation, and
//      kinematic move targets are set
//   3. wheel colliders apply their suspension and tyre forces
//   4. Bullet steps exactly once by the step length
//   5. simulated poses are written back to the transforms
//   6. trigger enter/stay/exit and collision-entry hooks run, ordered by the colliders' ids
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/Mesh.h"  // Bounds
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCompoundShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btManifoldPoint;
class btRigidBody;

namespace engine {

class Collider;
class NearbyTriangles;
class RigidBody;
class SceneObject;
class WheelCollider;
class World;
struct Collision;

struct RaycastOptions {
  float maxDistance = kInfinity;
  std::uint32_t layerMask = kDefaultRaycastLayers;
  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
  // Colliders of this body (a car's own shell) are not hit.
  const RigidBody* ignoreBody = nullptr;
  // Colliders on this object and its children are not hit.
  const SceneObject* ignoreObject = nullptr;
};

class PhysicsWorld final : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void FixedStep(float step) override;
  int order() const override { return -1000; }

  Vector3 gravity() const { return gravity_; }
  void set_gravity(const Vector3& value);
  // Whether queries hit triggers when they are asked to follow the global setting.
  bool queriesHitTriggers = true;
  // Length of the step being simulated (or the last one).
  float stepLength() const { return stepLength_; }
  // Fixed steps simulated so far; the first is step 1.
  std::uint64_t stepCount() const { return stepCount_; }
  World& world() const { return world_; }

  // ---- queries (they see the poses of the last step plus anything moved since)
  // The reach, layers and trigger rule as plain arguments. The reach's type is deduced, so that
  // braces in its place (`Raycast(origin, direction, {})`) cannot make it a ray 0 m long: they
  // pick the options form below.
  std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction) {
    return Raycast(origin, direction, RaycastOptions{});
  }
  template <class Distance>
    requires std::is_arithmetic_v<Distance>
  std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, Distance maxDistance,
                                    std::uint32_t layerMask = kDefaultRaycastLayers,
                                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    RaycastOptions options;
    options.maxDistance = static_cast<float>(maxDistance);
    options.layerMask = layerMask;
    options.triggers = triggers;
    return Raycast(origin, direction, options);
  }
  std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                    const RaycastOptions& options);
  // The same query against the simulation exactly as it stands, without first picking up moved
  // transforms; for code that runs inside the step (wheels), where everything is already synced.
  std::optional<RaycastHit> RaycastInStep(const Vector3& origin, const Vector3& direction,
                                          const RaycastOptions& options);
  // Rays cast together against the scene as it stands (moved transforms picked up first), each
  // with `options` but its own reach: hits[i] gets ray i's nearest hit, the same as Raycast gives.
  // The rays share one broadphase walk over their joint bounds (a driver's sensors all start at
  // the racer), and each meets the objects its own walk would have, in the same order.
  struct BatchRay {
    Vector3 origin;
    Vector3 direction;
    float maxDistance = kInfinity;
  };
  void RaycastBatch(const BatchRay* rays, std::size_t count, const RaycastOptions& options,
                    std::optional<RaycastHit>* hits);
  // The same against the simulation exactly as it stands, for code inside the step (wheels).
  // A caster whose rays stay near where they were (a body's wheels) may lend a store of the
  // static mesh triangles around them, which then answers for those meshes with the same hits.
  void RaycastBatchInStep(const BatchRay* rays, std::size_t count, const RaycastOptions& options,
                          std::optional<RaycastHit>* hits, NearbyTriangles* nearby = nullptr);
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                     const RaycastOptions& options = {});

  // ---- used by the components
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void ShapeChanged(Collider& collider);
  void Register(RigidBody& body);
  void Unregister(RigidBody& body);
  void BodyChanged(RigidBody& body);  // kinematic switch, centre of mass
  void Register(WheelCollider& wheel);
  void Unregister(WheelCollider& wheel);
  // Bumped when wheels come or go, when the structure is rebuilt and when a wheel finds itself on
  // another body: wheels keep the list of their body's wheels while it stands.
  std::uint64_t wheelSetVersion() const { return wheelSetVersion_; }
  void WheelSetChanged() { ++wheelSetVersion_; }
  // Bumped whenever an object a store of nearby triangles may keep (a static triangle mesh) comes,
  // goes, moves or is filtered anew: stores gathered at an older version are gathered again.
  std::uint64_t staticGeometryVersion() const { return staticGeometryVersion_; }
  // The simulated body of a component, after bringing the simulation up to date; null when the
  // component is not simulated.
  btRigidBody* BodyOf(const RigidBody& body);
  Bounds BoundsOf(const Collider& collider);
  // Brings the simulation in line with the scene: structure changes and moved transforms.
  void Sync();

  // The component behind a Bullet object; null for objects this world does not own.
  Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
  RigidBody* RigidBodyOf(const btCollisionObject* object) const;
  btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
  // Friction and bounciness of a new contact point from the two colliders' materials.
  void CombineSurfaces(btManifoldPoint& point, const btCollisionObject* a, int childA,
                       const btCollisionObject* b, int childB) const;

 private:
  struct ColliderSlot;
  struct BodySlot;
  class Dispatcher;
  struct PairKey {
    ObjectId a, b;  // ordered so that a < b
    bool operator<(const PairKey& o) const;
    bool operator==(const PairKey& o) const { return !(*this < o) && !(o < *this); }
  };

  int NewColliderSlot();
  void ReattachBelow(SceneObject& object);
  int NewBodySlot();
  void RebuildStructure();
  void DetachCollider(int slot);
  void AttachCollider(int slot);
  void RebuildBody(int slot);
  std::unique_ptr<btCompoundShape> BuildCompound(BodySlot& body);
  void RemoveBodyFromWorld(BodySlot& body);
  void AddBodyToWorld(BodySlot& body);
  void RefreshFilters();
  void SyncAll();
  void PushPoses(float step);
  void PullPoses();
  void DeliverContacts();
  void GatherContactPoints();
  void GroupContactPairs();
  void DeliverTriggerPairs();
  void DeliverCollisionPairs();
  void DeliverTrigger(Collider& self, Collider& other, int kind);
  void DeliverCollision(Collider& self, const Collision& collision);
  bool ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const;
  btTransform BodyFrame(const BodySlot& body) const;
  btTransform ColliderPose(const ColliderSlot& slot) const;
  int ColliderSlotOf(const btCollisionObject* object, int childIndex) const;
  int BodySlotOf(const btCollisionObject* object) const;
  void CastBatch(const BatchRay* rays, std::size_t count, const RaycastOptions& options,
                 std::optional<RaycastHit>* hits, bool sync, NearbyTriangles* nearby);
  void StaticGeometryChanged(const btCollisionObject& object);
  std::optional<RaycastHit> CastClosest(const Vector3& origin, const Vector3& direction,
                                        const RaycastOptions& options, bool sync);
  // Casts the ray and reports its hits (nearest first; only the nearest unless `all`).
  template <class Report>
  void CastRay(const Vector3& origin, const Vector3& direction, const RaycastOptions& options, bool all,
               bool sync, Report&& report);

  World& world_;
  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  float stepLength_ = 0.02f;
  std::uint64_t stepCount_ = 0;
  // What the last Sync saw: nothing to pick up while these still stand.
  bool synced_ = false;
  std::uint64_t syncedSceneChanges_ = 0;
  std::uint64_t syncedLayers_ = 0;

  std::unique_ptr<btCollisionConfiguration> configuration_;
  std::unique_ptr<Dispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

  std::vector<std::unique_ptr<ColliderSlot>> colliders_;
  std::vector<int> freeColliderSlots_;
  std::vector<std::unique_ptr<BodySlot>> bodies_;
  std::vector<int> freeBodySlots_;
  std::vector<Ref<WheelCollider>> wheels_;
  std::uint64_t wheelSetVersion_ = 1;
  std::uint64_t staticGeometryVersion_ = 1;
  bool structureDirty_ = false;
  // The world's hierarchy version when colliders' bodies were last checked: moving bodies move
  // their colliders every step, but only a change of the hierarchy can move a collider onto
  // another body.
  std::uint64_t checkedHierarchy_ = 0;
  std::uint64_t checkedRemovals_ = 0;  // the registry's removals at that check
  // The layer changes and layer table the filters were last compared with (see RefreshFilters).
  std::uint64_t filteredLayerChanges_ = 0;
  std::uint64_t filteredLayerTable_ = 0;
  bool filtered_ = false;

  // The pairs touching after the last step and the storage contact delivery reuses each step
  // (PhysicsWorldSlots.h).
  struct ContactBook;
  std::unique_ptr<ContactBook> contacts_;
  // The broadphase leaves a ray batch found and the walk's stack, kept from batch to batch.
  struct RayBatchScratch;
  std::unique_ptr<RayBatchScratch> rayBatch_;
};

}  // namespace engine
