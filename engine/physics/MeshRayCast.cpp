// The mesh walk tests every tree node exactly as Bullet's ray walk of the same tree does (the
// quantized box of the whole segment, then the slab test of the whole segment), so it meets no
// triangle Bullet's walk would not. What it adds is order and a reach: the nearer child goes
// first, and a node whose box (grown by a margin) begins past the nearest hit so far is left
// out, as no triangle in it can be as near. Among triangles at exactly the same fraction the one
// Bullet's walk meets first (the lowest node index: its walk goes through the node array in
// order) is kept, so ties end as they end in Bullet.
#include "engine/physics/MeshRayCast.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

#include <cmath>
#include <limits>

#include "engine/physics/MeshHeightGrid.h"
#include "engine/physics/MeshTreeRay.h"
#include "engine/physics/MeshTriangles.h"

namespace engine {

namespace {

using mesh_ray::NearestTriangle;
using mesh_ray::QuantizedBoxes;
using mesh_ray::QuantizedTreeOf;
using mesh_ray::ReportNearest;
using mesh_ray::SubtreeSize;
using mesh_ray::TreeRay;

// Deeper trees than this (never built for a level mesh) go to Bullet's own walk.
constexpr int kMaxPending = 256;

// The walk proper; false when the tree is too deep for its fixed stack or its triangles cannot
// be read (nothing is kept then).
bool WalkNearestFirst(const TreeRay& ray, const btQuantizedBvhNode* nodes, TriangleSource& triangles,
                      NearestTriangle& test, btScalar startFraction) {
  // Nodes still to visit and where the segment enters each, in two arrays (a pair read back
  // whole after two separate writes stalls the load).
  int pendingNode[kMaxPending];
  btScalar pendingEnter[kMaxPending];
  int count = 0;
  const auto push = [&](int node, btScalar enter) {
    pendingNode[count] = node;
    pendingEnter[count] = enter;
    ++count;
  };
  btScalar cut = 0;
  // Bullet's test of the node at `index`, then the reach.
  const auto meets = [&](int index, btScalar& enter) __attribute__((always_inline)) {
    switch (ray.boxes.Compare(nodes[index])) {
      case QuantizedBoxes::kApart:
        return false;
      case QuantizedBoxes::kHolds:
        // A box that holds the segment's quantized box with room on every side holds the
        // segment itself at least a quantum inside (and nothing was clamped: no node reaches
        // past the tree's bounds), so Bullet's slab test passes. So are most nodes above a ray.
        enter = -BT_LARGE_FLOAT;
        return true;
      case QuantizedBoxes::kOverlaps:
        break;
    }
    return ray.MeetsSlabs(nodes[index], cut, enter);
  };
  btScalar best = startFraction;  // the fraction a triangle must beat
  int bestNode = -1;              // the node of the triangle kept, -1: none yet
  cut = best * ray.lambdaMax + ray.slack;
  btScalar enter = 0;
  if (meets(0, enter)) push(0, enter);
  btVector3 corners[3];
  while (count > 0) {
    --count;
    const int at = pendingNode[count];
    const btQuantizedBvhNode& node = nodes[at];
    // A hit found since the node was put aside may have brought the cut nearer.
    if (pendingEnter[count] > cut && !ray.Reaches(node, cut)) continue;
    if (node.isLeafNode()) {
      if (!triangles.Read(node.getTriangleIndex(), corners)) return false;
      // Bullet keeps the first of equal fractions in node order; an earlier node may take a tie.
      const bool earlier = bestNode >= 0 && at < bestNode;
      test.m_hitFraction = earlier ? std::nextafter(best, std::numeric_limits<btScalar>::infinity()) : best;
      test.reported = false;
      test.btTriangleRaycastCallback::processTriangle(corners, node.getPartId(), node.getTriangleIndex());
      if (test.reported) {
        best = test.m_hitFraction;
        bestNode = at;
        cut = best * ray.lambdaMax + ray.slack;
      }
      test.m_hitFraction = best;
      continue;
    }
    const int left = at + 1;
    const int right = left + SubtreeSize(nodes[left]);
    btScalar enterLeft = 0, enterRight = 0;
    const bool hasLeft = meets(left, enterLeft);
    const bool hasRight = meets(right, enterRight);
    if (count + 2 > kMaxPending) return false;
    // The farther child waits below the nearer one.
    if (hasLeft && hasRight && enterRight < enterLeft) {
      push(left, enterLeft);
      push(right, enterRight);
    } else {
      if (hasRight) push(right, enterRight);
      if (hasLeft) push(left, enterLeft);
    }
  }
  test.reported = bestNode >= 0;
  test.m_hitFraction = best;
  return true;
}

}  // namespace

bool CastRayAtTriangleMesh(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                           btCollisionWorld::RayResultCallback& result) {
  btOptimizedBvh* tree = QuantizedTreeOf(object);
  if (!tree) return false;
  const auto& mesh = *static_cast<const btBvhTriangleMeshShape*>(object.getCollisionShape());
  const btStridingMeshInterface& source = *mesh.getMeshInterface();

  // The segment in the mesh's space, computed as Bullet's ray test computes it.
  const btTransform& pose = object.getWorldTransform();
  const btTransform toLocal = pose.inverse();
  const btVector3 fromLocal = toLocal * from;
  const btVector3 toLocalPoint = toLocal * to;
  // Most rays pass wholly above or below the triangles under them, and meet nothing; only the
  // part of the ray before the nearest hit so far can still bring a hit.
  const btScalar reach = std::min(result.m_closestHitFraction, btScalar(1));
  if (const auto* heights = static_cast<const MeshHeightGrid*>(mesh.getUserPointer());
      heights && !heights->MayHit(fromLocal, fromLocal.lerp(toLocalPoint, reach), source.getScaling()))
    return true;
  TriangleSource triangles(source);
  NearestTriangle test(fromLocal, toLocalPoint, result.m_flags);
  const TreeRay ray(*tree, fromLocal, toLocalPoint);
  if (!WalkNearestFirst(ray, &tree->getQuantizedNodeArray()[0], triangles, test, result.m_closestHitFraction))
    return false;
  if (test.reported) ReportNearest(test, test.m_hitFraction, object, result);
  return true;
}

}  // namespace engine
