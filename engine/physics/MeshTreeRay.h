// The pieces of a ray's walk down a static triangle mesh's quantized tree that every walker of
// the tree shares (the nearest-first walk, and a body's store of the triangles near its wheels):
// each node is tested exactly as Bullet's own ray walk tests it, and the triangle test is Bullet's.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstddef>

namespace engine::mesh_ray {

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
  // Bullet's slab test alone, of a node's box already unquantized.
  bool MeetsBox(const btVector3 bounds[2]) const {
    btScalar enter = 1.0;
    return btRayAabb2(from, inverse, sign, bounds, enter, 0.0f, lambdaMax);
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

inline int SubtreeSize(const btQuantizedBvhNode& node) { return node.isLeafNode() ? 1 : node.getEscapeIndex(); }

// The quantized tree of an object that is a triangle mesh of one part, which the walkers read;
// null for any other object (its rays go to Bullet's own test).
inline btOptimizedBvh* QuantizedTreeOf(const btCollisionObject& object) {
  const btCollisionShape* shape = object.getCollisionShape();
  if (!shape || shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return nullptr;
  auto& mesh = const_cast<btBvhTriangleMeshShape&>(*static_cast<const btBvhTriangleMeshShape*>(shape));
  btOptimizedBvh* tree = mesh.getOptimizedBvh();
  if (!tree || !tree->isQuantized() || tree->getQuantizedNodeArray().size() == 0) return nullptr;
  if (mesh.getMeshInterface()->getNumSubParts() != 1) return nullptr;
  return tree;
}

// Hands the triangle `test` recorded, at `fraction`, to `result` as Bullet's ray test of the
// mesh would have reported it (the normal in world space).
inline void ReportNearest(const NearestTriangle& test, btScalar fraction, const btCollisionObject& object,
                          btCollisionWorld::RayResultCallback& result) {
  btCollisionWorld::LocalShapeInfo info;
  info.m_shapePart = test.part_;
  info.m_triangleIndex = test.triangle_;
  btCollisionWorld::LocalRayResult hit(&object, &info, object.getWorldTransform().getBasis() * test.normal_, fraction);
  result.addSingleResult(hit, true);
}

}  // namespace engine::mesh_ray
