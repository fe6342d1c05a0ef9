// Ray casts against the physics world.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshRayCast.h"
#include "engine/physics/NearbyTriangleStore.h"
#include "engine/physics/NearbyTriangles.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldSlots.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

constexpr float kUnboundedRay = 20000.0f;

bool IsUnder(const SceneObject& object, const SceneObject& ancestor) {
  for (const SceneObject* o = &object; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

// Where a segment (from + t * delta, t in 0..1) enters a box centred on the origin of `pose`,
// with the outward normal there; nothing when it misses or starts inside.
bool SegmentEntersBox(const btTransform& pose, const btVector3& half, const btVector3& from,
                      const btVector3& to, float& fraction, btVector3& normal) {
  const btTransform toLocal = pose.inverse();
  const btVector3 origin = toLocal * from;
  const btVector3 delta = toLocal.getBasis() * (to - from);
  float enter = 0.0f, exit = 1.0f;
  int enterAxis = -1;
  float enterSign = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = origin[axis], d = delta[axis], h = half[axis];
    if (std::abs(d) < 1e-12f) {
      if (o < -h || o > h) return false;
      continue;
    }
    float near = (-h - o) / d, far = (h - o) / d;
    float sign = -1.0f;  // entering through the -h face
    if (near > far) {
      std::swap(near, far);
      sign = 1.0f;
    }
    if (near > enter) {
      enter = near;
      enterAxis = axis;
      enterSign = sign;
    }
    exit = std::min(exit, far);
    if (enter > exit) return false;
  }
  if (enterAxis < 0) return false;  // the segment starts inside: rays do not see a collider from within
  btVector3 local(0, 0, 0);
  local[enterAxis] = enterSign;
  fraction = enter;
  normal = pose.getBasis() * local;
  return true;
}

// Filters by layer in the broadphase (each object's group is its layer bit), then by trigger
// setting and ignored body per hit.
class FilteredRay final : public btCollisionWorld::RayResultCallback {
 public:
  FilteredRay(const PhysicsWorld& physics, const RaycastOptions& options, bool hitTriggers, bool all,
              const btVector3& from, const btVector3& to, const NearbyTriangleStore* nearby = nullptr)
      : physics_(physics),
        options_(options),
        hitTriggers_(hitTriggers),
        all_(all),
        from_(from),
        to_(to),
        nearby_(nearby) {
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = static_cast<int>(options.layerMask);
    // The default sub-simplex cast loses centimetres against large shapes; wheels rest on these
    // hits, so they must be exact.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Admits(proxy) && NeedsBulletTest(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  // Whether the options let a ray meet the object at all; the same answer for every ray cast with
  // them, so a batch asks once per object.
  bool Admits(const btBroadphaseProxy* proxy) const {
    if ((proxy->m_collisionFilterGroup & m_collisionFilterMask) == 0) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Objects whose every hit the options would throw away are not cast against at all: a
    // car's sensors and wheels start inside its own shell, the costliest shape on their way.
    if (object && !hitTriggers_ && !object->hasContactResponse()) return false;
    if (object && options_.ignoreBody && physics_.RigidBodyOf(object) == options_.ignoreBody) return false;
    return true;
  }

  // Meets an admitted object's shape itself where it can; true when Bullet's own test is still
  // needed.
  bool NeedsBulletTest(const btCollisionObject* object) const {
    // Bullet's convex ray casts miss large boxes (a ground slab hundreds of metres across) now
    // and then; a box on its own is met exactly here instead, and so are the boxes of a body
    // made of boxes only (a bus), which spares the far costlier convex cast.
    const btCollisionShape* shape = object ? object->getCollisionShape() : nullptr;
    if (!shape) return true;
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      MeetBox(object, -1, object->getWorldTransform(), *static_cast<const btBoxShape*>(shape));
      return false;
    }
    // A closest-hit ray walks a triangle mesh's tree only up to the nearest hit so far, or
    // tests the mesh's triangles its caster keeps nearby.
    if (!all_ && shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
      auto& self = *const_cast<FilteredRay*>(this);
      if (nearby_ && nearby_->Cast(from_, to_, *object, self)) return false;
      if (CastRayAtTriangleMesh(from_, to_, *object, self)) return false;
    }
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return true;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (!(compound->getLocalScaling() == btVector3(1, 1, 1))) return true;
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
      if (compound->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
      MeetBox(object, i, object->getWorldTransform() * compound->getChildTransform(i),
              *static_cast<const btBoxShape*>(compound->getChildShape(i)));
    return false;
  }

  // Keeps where the segment enters the box (`child` of the object's compound, -1: the object's
  // own shape) when that is nearer than the hit so far.
  void MeetBox(const btCollisionObject* object, int child, const btTransform& pose,
               const btBoxShape& box) const {
    float fraction = 0.0f;
    btVector3 normal;
    if (SegmentEntersBox(pose, box.getHalfExtentsWithMargin(), from_, to_, fraction, normal) &&
        fraction <= m_closestHitFraction)
      const_cast<FilteredRay*>(this)->Consider(object, child, fraction, normal);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const btCollisionObject* object = result.m_collisionObject;
    const int child = result.m_localShapeInfo && result.m_localShapeInfo->m_shapePart == -1
                          ? result.m_localShapeInfo->m_triangleIndex
                          : -1;
    const btVector3 normal = normalInWorldSpace
                                 ? result.m_hitNormalLocal
                                 : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return Consider(object, child, result.m_hitFraction, normal);
  }

  // Keeps a hit unless the options rule it out; returns the fraction Bullet may still improve on.
  btScalar Consider(const btCollisionObject* object, int child, float fraction, const btVector3& normal) {
    if (!hitTriggers_ && !object->hasContactResponse()) return m_closestHitFraction;
    Collider* collider = physics_.ColliderOf(object, child);
    if (!collider) return m_closestHitFraction;
    RigidBody* body = physics_.RigidBodyOf(object);
    if (options_.ignoreBody && body == options_.ignoreBody) return m_closestHitFraction;
    if (options_.ignoreObject && IsUnder(collider->gameObject(), *options_.ignoreObject))
      return m_closestHitFraction;
    Hit hit{fraction, normal, collider, body};
    if (all_) {
      hits.push_back(hit);
      return m_closestHitFraction;
    }
    if (!closest || fraction < closest->fraction) closest = hit;
    m_closestHitFraction = fraction;
    m_collisionObject = object;
    return fraction;
  }

  struct Hit {
    float fraction;
    btVector3 normal;
    Collider* collider;
    RigidBody* body;
  };
  std::vector<Hit> hits;       // every hit, when all are asked for
  std::optional<Hit> closest;  // otherwise the nearest (no heap: rays run by the hundred a frame)

 private:
  const PhysicsWorld& physics_;
  const RaycastOptions& options_;
  bool hitTriggers_;
  bool all_;
  btVector3 from_, to_;
  const NearbyTriangleStore* nearby_;
};

// What the caller sees of a hit `h` on the ray from `origin` along `unit`, `distance` long.
RaycastHit ToRaycastHit(const FilteredRay::Hit& h, const Vector3& origin, const Vector3& unit, float distance) {
  RaycastHit hit;
  hit.distance = h.fraction * distance;
  hit.point = origin + unit * hit.distance;
  hit.normal = FromBt(h.normal.normalized());
  hit.collider = h.collider;
  hit.rigidbody = h.body;
  hit.transform = h.body ? &h.body->transform() : &h.collider->transform();
  return hit;
}

// Collects the leaves a volume overlaps, in the order a ray walk of the same tree meets them
// (both walks take a node's second child first).
struct LeafCollector final : btDbvt::ICollide {
  explicit LeafCollector(btAlignedObjectArray<const btDbvtNode*>& leaves) : out(leaves) {}
  void Process(const btDbvtNode* leaf) override { out.push_back(leaf); }
  btAlignedObjectArray<const btDbvtNode*>& out;
};

// The broadphase leaves a box overlaps, the dynamic set's first, then the fixed set's, as the
// broadphase's own ray walk goes; or (`fixedOnly`) the fixed set's alone, where objects that
// have not moved for a few steps are kept.
void CollectLeaves(btBroadphaseInterface& broadphase, const btVector3& lo, const btVector3& hi,
                   btAlignedObjectArray<const btDbvtNode*>& stack, btAlignedObjectArray<const btDbvtNode*>& leaves,
                   bool fixedOnly = false) {
  leaves.resize(0);
  LeafCollector collect(leaves);
  const btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
  for (int set = fixedOnly ? 1 : 0; set < 2; ++set) {
    btDbvt& tree = static_cast<btDbvtBroadphase&>(broadphase).m_sets[set];
    tree.collideTVNoStackAlloc(tree.m_root, volume, stack, collect);
  }
}

btCollisionObject* ObjectOf(const btDbvtNode& leaf) {
  return static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf.data)->m_clientObject);
}

// One ray of a batch, set up as the world's own ray test sets up its broadphase walk.
struct BatchSegment {
  btVector3 from, to;
  Vector3 unit;
  float distance = 0.0f;
  btVector3 inverseDirection;
  unsigned int signs[3] = {0, 0, 0};
  float lambdaMax = 0.0f;

  void Prepare() {
    btVector3 dir = to - from;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      inverseDirection[i] = dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
      signs[i] = inverseDirection[i] < 0.0;
    }
    lambdaMax = dir.dot(to - from);
  }
  // Whether the broadphase's ray walk would hand this leaf to the ray.
  bool Reaches(const btDbvtNode& leaf) const {
    const btVector3 bounds[2] = {leaf.volume.Mins(), leaf.volume.Maxs()};
    btScalar tmin = 1.f;
    return btRayAabb2(from, inverseDirection, signs, bounds, tmin, 0.f, lambdaMax);
  }
};

}  // namespace

void PhysicsWorld::RaycastBatch(const BatchRay* rays, std::size_t count, const RaycastOptions& options,
                                std::optional<RaycastHit>* hits) {
  CastBatch(rays, count, options, hits, true, nullptr);
}

void PhysicsWorld::RaycastBatchInStep(const BatchRay* rays, std::size_t count, const RaycastOptions& options,
                                      std::optional<RaycastHit>* hits, NearbyTriangles* nearby) {
  CastBatch(rays, count, options, hits, false, nearby);
}

void PhysicsWorld::StaticGeometryChanged(const btCollisionObject& object) {
  if (NearbyTriangleStore::Keeps(object)) ++staticGeometryVersion_;
}

void PhysicsWorld::CastBatch(const BatchRay* rays, std::size_t count, const RaycastOptions& options,
                             std::optional<RaycastHit>* hits, bool sync, NearbyTriangles* lent) {
  NearbyTriangleStore* nearby = lent ? &lent->store() : nullptr;
  constexpr std::size_t kMaxBatch = 16;
  if (count > kMaxBatch) {
    for (std::size_t i = 0; i < count; ++i) {
      RaycastOptions one = options;
      one.maxDistance = rays[i].maxDistance;
      hits[i] = CastClosest(rays[i].origin, rays[i].direction, one, sync);
    }
    return;
  }
  if (sync) Sync();
  BatchSegment segments[kMaxBatch];
  bool valid[kMaxBatch] = {};
  btVector3 lo(0, 0, 0), hi(0, 0, 0);
  bool any = false;
  for (std::size_t i = 0; i < count; ++i) {
    hits[i].reset();
    const BatchRay& r = rays[i];
    const float length = r.direction.magnitude();
    if (!(length > 1e-12f) || !(r.maxDistance > 0.0f)) continue;
    BatchSegment& s = segments[i];
    s.unit = r.direction / length;
    s.distance = std::isfinite(r.maxDistance) ? r.maxDistance : kUnboundedRay;
    s.from = ToBt(r.origin);
    s.to = ToBt(r.origin + s.unit * s.distance);
    s.Prepare();
    valid[i] = true;
    if (!any) lo = hi = s.from;
    any = true;
    lo.setMin(s.from);
    lo.setMin(s.to);
    hi.setMax(s.from);
    hi.setMax(s.to);
  }
  if (!any) return;
  RayBatchScratch& scratch = *rayBatch_;
  if (nearby && !nearby->Covers(this, staticGeometryVersion_, lo, hi)) {
    // The rays left the region the store holds (or the level changed): gather around them anew.
    // A mesh just added or moved is still in the dynamic set; its tree serves it until it settles.
    const btVector3 room(NearbyTriangleStore::kRoom, NearbyTriangleStore::kRoom, NearbyTriangleStore::kRoom);
    CollectLeaves(*broadphase_, lo - room, hi + room, scratch.stack, scratch.leaves, true);
    nearby->Gather(this, staticGeometryVersion_, lo - room, hi + room, scratch.leaves);
  }
  // A centimetre more all round, so that no leaf a ray grazes is left out by rounding.
  const btVector3 margin(0.01f, 0.01f, 0.01f);
  CollectLeaves(*broadphase_, lo - margin, hi + margin, scratch.stack, scratch.leaves);

  const bool hitTriggers = options.triggers == QueryTriggerInteraction::Collide ||
                           (options.triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  // Which objects the options let the rays meet, asked once for the whole batch.
  scratch.admitted.resize(scratch.leaves.size());
  {
    const btVector3 none(0, 0, 0);
    const FilteredRay filter(*this, options, hitTriggers, false, none, none);
    for (int k = 0; k < scratch.leaves.size(); ++k)
      scratch.admitted[k] = filter.Admits(ObjectOf(*scratch.leaves[k])->getBroadphaseHandle());
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!valid[i]) continue;
    const BatchSegment& s = segments[i];
    FilteredRay ray(*this, options, hitTriggers, false, s.from, s.to, nearby);
    const btTransform fromPose(btMatrix3x3::getIdentity(), s.from);
    const btTransform toPose(btMatrix3x3::getIdentity(), s.to);
    for (int k = 0; k < scratch.leaves.size(); ++k) {
      const btDbvtNode& leaf = *scratch.leaves[k];
      if (!s.Reaches(leaf)) continue;
      // Once a hit at the very start is found nothing can come nearer.
      if (ray.m_closestHitFraction == btScalar(0.f)) break;
      if (!scratch.admitted[k]) continue;
      btCollisionObject* object = ObjectOf(leaf);
      if (ray.NeedsBulletTest(object))
        btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(),
                                        object->getWorldTransform(), ray);
    }
    if (ray.closest) hits[i] = ToRaycastHit(*ray.closest, rays[i].origin, s.unit, s.distance);
  }
}

template <class Report>
void PhysicsWorld::CastRay(const Vector3& origin, const Vector3& direction, const RaycastOptions& options,
                           bool all, bool sync, Report&& report) {
  const float length = direction.magnitude();
  if (!(length > 1e-12f) || !(options.maxDistance > 0.0f)) return;
  if (sync) Sync();
  const Vector3 unit = direction / length;
  // Bullet needs a finite segment. 20 km reaches past any scene, and stays short enough for
  // single-precision hit points to be millimetre-exact.
  const float distance = std::isfinite(options.maxDistance) ? options.maxDistance : kUnboundedRay;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * distance);
  const bool hitTriggers = options.triggers == QueryTriggerInteraction::Collide ||
                           (options.triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  FilteredRay ray(*this, options, hitTriggers, all, from, to);
  dynamics_->rayTest(from, to, ray);
  auto toHit = [&](const FilteredRay::Hit& h) { return ToRaycastHit(h, origin, unit, distance); };
  if (!all) {
    if (ray.closest) report(toHit(*ray.closest));
    return;
  }
  std::stable_sort(
      ray.hits.begin(), ray.hits.end(),
      [](const FilteredRay::Hit& a, const FilteredRay::Hit& b) { return a.fraction < b.fraction; });
  for (const auto& h : ray.hits) report(toHit(h));
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction,
                                                const RaycastOptions& options) {
  return CastClosest(origin, direction, options, true);
}

std::optional<RaycastHit> PhysicsWorld::RaycastInStep(const Vector3& origin, const Vector3& direction,
                                                      const RaycastOptions& options) {
  return CastClosest(origin, direction, options, false);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 const RaycastOptions& options) {
  std::vector<RaycastHit> out;
  CastRay(origin, direction, options, true, true, [&](const RaycastHit& hit) { out.push_back(hit); });
  return out;
}

std::optional<RaycastHit> PhysicsWorld::CastClosest(const Vector3& origin, const Vector3& direction,
                                                    const RaycastOptions& options, bool sync) {
  std::optional<RaycastHit> out;
  CastRay(origin, direction, options, false, sync, [&](const RaycastHit& hit) { out = hit; });
  return out;
}

}  // namespace engine
