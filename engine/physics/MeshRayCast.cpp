// The mesh walk tests every tree node exactly as Bullet's ray walk of the same tree does (the
// quantized box of the whole segment, then the slab test of the whole segment), so it meets no
// triangle Bullet's walk would not. What it adds is order and a reach: the nearer child goes
// first, and a node whose box (grown by a margin) begins past the nearest hit so far is left
// out, as no triangle in it can be as near. Among triangles at exactly the same fraction the one
// Bullet's walk meets first (the lowest node index: its walk goes through the node array in
// order) is kept, so ties end as they end in Bullet.
#include "engine/physics/MeshRayCast.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/physics/MeshHeightGrid.h"
#include "engine/physics/MeshTriangles.h"

namespace engine {

namespace {

// Deeper trees than this (never built for a level mesh) go to Bullet's own walk.
constexpr int kMaxPending = 256;

// The triangle test itself stays Bullet's: it records what it would report instead of reporting.
class NearestTriangle final : public btTriangleRaycastCallback {
 public:
  NearestTriangle(const btVector3& from, const btVector3& to, unsigned int flags)
      : btTriangleRaycastCallback(from, to, flags) {}
  btScalar reportHit(const btVector3& normal, btScalar fraction, int part, int triangle) override {
    reported = true;
    normal_ = normal;
    part_ = part;
    triangle_ = triangle;
    return fraction;
  }
  bool reported = false;
  btVector3 normal_;
  int part_ = 0;
  int triangle_ = 0;
};

// The segment's quantized box against a node's, both ways at once: apart (Bullet's box test
// fails), held with room on every side, or overlapping.
class QuantizedBoxes {
 public:
  enum Relation { kApart, kHolds, kOverlaps };
  static_assert(sizeof(btQuantizedBvhNode) == 16 && offsetof(btQuantizedBvhNode, m_quantizedAabbMax) == 6);

  void Set(const unsigned short lo[3], const unsigned short hi[3]) {
    for (int i = 0; i < 3; ++i) {
      lo_[i] = lo[i];
      hi_[i] = hi[i];
    }
#if defined(__SSE2__)
    // Lanes 0-2 meet the node's minimum corner, 3-5 its maximum; unsigned order through the
    // sign flip, as SSE2 compares signed.
    const auto flip = [](unsigned short v) { return static_cast<short>(v ^ 0x8000u); };
    far_ = _mm_setr_epi16(flip(hi[0]), flip(hi[1]), flip(hi[2]), flip(lo[0]), flip(lo[1]), flip(lo[2]), 0, 0);
    near_ = _mm_setr_epi16(flip(lo[0]), flip(lo[1]), flip(lo[2]), flip(hi[0]), flip(hi[1]), flip(hi[2]), 0, 0);
#endif
  }

  Relation Compare(const btQuantizedBvhNode& node) const {
#if defined(__SSE2__)
    const __m128i n = _mm_xor_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(&node)),
                                    _mm_set1_epi16(static_cast<short>(0x8000)));
    const int apart = (_mm_movemask_epi8(_mm_cmpgt_epi16(n, far_)) & 0x03F) |
                      (_mm_movemask_epi8(_mm_cmpgt_epi16(far_, n)) & 0xFC0);
    if (apart) return kApart;
    const int inside = (_mm_movemask_epi8(_mm_cmpgt_epi16(near_, n)) & 0x03F) |
                       (_mm_movemask_epi8(_mm_cmpgt_epi16(n, near_)) & 0xFC0);
    return inside == 0xFFF ? kHolds : kOverlaps;
#else
    const unsigned short* lo = node.m_quantizedAabbMin;
    const unsigned short* hi = node.m_quantizedAabbMax;
    if (!testQuantizedAabbAgainstQuantizedAabb(lo_, hi_, lo, hi)) return kApart;
    const bool holds = lo[0] < lo_[0] && lo[1] < lo_[1] && lo[2] < lo_[2] && hi[0] > hi_[0] && hi[1] > hi_[1] &&
                       hi[2] > hi_[2];
    return holds ? kHolds : kOverlaps;
#endif
  }

 private:
  unsigned short lo_[3], hi_[3];
#if defined(__SSE2__)
  __m128i far_, near_;
#endif
};

// One segment in the mesh's own space, set up as Bullet's ray walk sets it up.
struct TreeRay {
  TreeRay(const btQuantizedBvh& tree, const btVector3& from, const btVector3& to) : tree(tree), from(from) {
    btVector3 direction = to - from;
    direction.safeNormalize();
    lambdaMax = direction.dot(to - from);
    for (int i = 0; i < 3; ++i) {
      inverse[i] = direction[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
      sign[i] = inverse[i] < 0.0;
    }
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    unsigned short quantizedMin[3], quantizedMax[3];
    tree.quantizeWithClamp(quantizedMin, lo, 0);
    tree.quantizeWithClamp(quantizedMax, hi, 1);
    boxes.Set(quantizedMin, quantizedMax);
    // Room for rounding: a reported hit point lies inside its triangle only up to Bullet's edge
    // tolerance (a ten-thousandth of the triangle's size), and single-precision points carry
    // errors that grow with their distance from the origin.
    const btVector3 a = from.absolute(), b = to.absolute();
    const btScalar reach = std::max(a[a.maxAxis()], b[b.maxAxis()]);
    slack = btScalar(1e-3) + btScalar(1e-5) * reach;
  }

  // Bullet's slab test of a node whose quantized box overlaps the segment's, then the reach:
  // false too when no hit inside can be as near as `cut`. `enter` is where the segment enters
  // the node's box (the walk's order).
  bool MeetsSlabs(const btQuantizedBvhNode& node, btScalar cut, btScalar& enter) const {
    const btVector3 bounds[2] = {tree.unQuantize(node.m_quantizedAabbMin), tree.unQuantize(node.m_quantizedAabbMax)};
    enter = 1.0;
    if (!btRayAabb2(from, inverse, sign, bounds, enter, 0.0f, lambdaMax)) return false;
    // The grown box begins no later than the box itself, so only a box that begins past the
    // cut needs the second test (before a hit none does: the segment enters every box it
    // meets before its end).
    return enter <= cut || Reaches(bounds, cut);
  }
  // Whether the node's box, grown by the margin, begins before `cut`.
  bool Reaches(const btQuantizedBvhNode& node, btScalar cut) const {
    const btVector3 bounds[2] = {tree.unQuantize(node.m_quantizedAabbMin), tree.unQuantize(node.m_quantizedAabbMax)};
    return Reaches(bounds, cut);
  }
  bool Reaches(const btVector3 bounds[2], btScalar cut) const {
    const btVector3 size = bounds[1] - bounds[0];
    const btScalar grow = btScalar(1e-3) * size[size.maxAxis()] + slack;
    const btVector3 margin(grow, grow, grow);
    const btVector3 grown[2] = {bounds[0] - margin, bounds[1] + margin};
    btScalar enter = -BT_LARGE_FLOAT;
    btRayAabb2(from, inverse, sign, grown, enter, 0.0f, lambdaMax);
    return enter <= cut;
  }

  const btQuantizedBvh& tree;
  btVector3 from;
  btVector3 inverse;
  unsigned int sign[3];
  btScalar lambdaMax;
  btScalar slack;
  QuantizedBoxes boxes;
};

int SubtreeSize(const btQuantizedBvhNode& node) { return node.isLeafNode() ? 1 : node.getEscapeIndex(); }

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
  const btCollisionShape* shape = object.getCollisionShape();
  if (!shape || shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
  auto& mesh = const_cast<btBvhTriangleMeshShape&>(*static_cast<const btBvhTriangleMeshShape*>(shape));
  btOptimizedBvh* tree = mesh.getOptimizedBvh();
  if (!tree || !tree->isQuantized() || tree->getQuantizedNodeArray().size() == 0) return false;
  const btStridingMeshInterface& source = *mesh.getMeshInterface();
  if (source.getNumSubParts() != 1) return false;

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
  if (!test.reported) return true;
  btCollisionWorld::LocalShapeInfo info;
  info.m_shapePart = test.part_;
  info.m_triangleIndex = test.triangle_;
  btCollisionWorld::LocalRayResult hit(&object, &info, pose.getBasis() * test.normal_, test.m_hitFraction);
  result.addSingleResult(hit, true);
  return true;
}

}  // namespace engine
