// The nearest hit of a ray on a static triangle mesh, found by a walk of the mesh's quantized
// tree that goes nearer child first and stops short of the nearest hit found so far.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace engine {

// Casts the segment `from` to `to` (world space) at `object`, whose shape must be a quantized
// btBvhTriangleMeshShape, and hands the nearest triangle hit to `result` as Bullet's own ray
// test of that object would: the same triangle, fraction, normal and shape part, reported only
// when nearer than `result.m_closestHitFraction`. For closest-hit callbacks only (one report,
// not every hit on the way). Returns false, having reported nothing, for a shape it does not
// cover; the caller then casts with Bullet. A shape whose user pointer is a MeshHeightGrid built
// from its triangles (MeshCollider gives every mesh one) has rays that cannot meet it turned away
// before the walk.
bool CastRayAtTriangleMesh(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                           btCollisionWorld::RayResultCallback& result);

}  // namespace engine
