// Ray casts against the physics world.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

bool IsUnder(const SceneObject& object, const SceneObject& ancestor) {
  for (const SceneObject* o = &object; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

// Filters by layer in the broadphase (each object's group is its layer bit), then by trigger
// setting and ignored body per hit.
class FilteredRay final : public btCollisionWorld::RayResultCallback {
 public:
  FilteredRay(const PhysicsWorld& physics, const RaycastOptions& options, bool hitTriggers, bool all)
      : physics_(physics), options_(options), hitTriggers_(hitTriggers), all_(all) {
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = static_cast<int>(options.layerMask);
    // The default sub-simplex cast loses centimetres against large boxes (a ground slab);
    // wheels rest on these hits, so they must be exact.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return (proxy->m_collisionFilterGroup & m_collisionFilterMask) != 0;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const btCollisionObject* object = result.m_collisionObject;
    if (!hitTriggers_ && !object->hasContactResponse()) return m_closestHitFraction;
    const int child = result.m_localShapeInfo && result.m_localShapeInfo->m_shapePart == -1
                          ? result.m_localShapeInfo->m_triangleIndex
                          : -1;
    Collider* collider = physics_.ColliderOf(object, child);
    if (!collider) return m_closestHitFraction;
    RigidBody* body = physics_.RigidBodyOf(object);
    if (options_.ignoreBody && body == options_.ignoreBody) return m_closestHitFraction;
    if (options_.ignoreObject && IsUnder(collider->gameObject(), *options_.ignoreObject)) return m_closestHitFraction;

    btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                          : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    Hit hit{result.m_hitFraction, normal, collider, body};
    if (all_) {
      hits.push_back(hit);
      return m_closestHitFraction;
    }
    if (hits.empty() || result.m_hitFraction < hits.front().fraction) hits.assign(1, hit);
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = object;
    return result.m_hitFraction;
  }

  struct Hit {
    float fraction;
    btVector3 normal;
    Collider* collider;
    RigidBody* body;
  };
  std::vector<Hit> hits;

 private:
  const PhysicsWorld& physics_;
  const RaycastOptions& options_;
  bool hitTriggers_;
  bool all_;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  RaycastOptions options;
  options.maxDistance = maxDistance;
  options.layerMask = layerMask;
  options.triggers = triggers;
  return Raycast(origin, direction, options);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction,
                                                const RaycastOptions& options) {
  auto hits = CastRay(origin, direction, options, false, true);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::optional<RaycastHit> PhysicsWorld::RaycastInStep(const Vector3& origin, const Vector3& direction,
                                                      const RaycastOptions& options) {
  auto hits = CastRay(origin, direction, options, false, false);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 const RaycastOptions& options) {
  return CastRay(origin, direction, options, true, true);
}

std::vector<RaycastHit> PhysicsWorld::CastRay(const Vector3& origin, const Vector3& direction,
                                              const RaycastOptions& options, bool all, bool sync) {
  std::vector<RaycastHit> out;
  const float length = direction.magnitude();
  if (!(length > 1e-12f) || !(options.maxDistance > 0.0f)) return out;
  if (sync) Sync();
  const Vector3 unit = direction / length;
  // Bullet needs a finite segment; an unbounded ray reaches far past any scene.
  const float distance = std::isfinite(options.maxDistance) ? options.maxDistance : 1e6f;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * distance);
  const bool hitTriggers = options.triggers == QueryTriggerInteraction::Collide ||
                           (options.triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  FilteredRay ray(*this, options, hitTriggers, all);
  dynamics_->rayTest(from, to, ray);
  std::stable_sort(ray.hits.begin(), ray.hits.end(),
                   [](const FilteredRay::Hit& a, const FilteredRay::Hit& b) { return a.fraction < b.fraction; });
  for (const auto& h : ray.hits) {
    RaycastHit hit;
    hit.distance = h.fraction * distance;
    hit.point = origin + unit * hit.distance;
    hit.normal = FromBt(h.normal.normalized());
    hit.collider = h.collider;
    hit.rigidbody = h.body;
    hit.transform = h.body ? &h.body->transform() : &h.collider->transform();
    out.push_back(hit);
  }
  return out;
}

}  // namespace engine
