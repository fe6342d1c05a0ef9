// The gathered leaves are every leaf whose quantized box meets the quantized box of the gathered
// region (in the mesh's space, grown for rounding). A segment inside that region has a quantized
// box inside the region's (quantizing is monotone), so every leaf Bullet's walk could hand it is
// among them; each is then put to the same two tests the walk puts it to, and a leaf that passes
// them passes its ancestors' too (a parent's boxes hold its children's). The tree walk's reach
// leaves out only leaves that cannot bring a hit as near as the best so far. Leaves are kept in
// node order and a triangle must be strictly nearer than the best so far, so among equal
// fractions the lowest node wins, as in Bullet's walk.
#include "engine/physics/NearbyTriangleStore.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

#include <algorithm>

#include "engine/physics/MeshTreeRay.h"
#include "engine/physics/MeshTriangles.h"

namespace engine {

namespace {

// Room at first for a bus's patch of road and the ground beneath it (some two dozen leaves in a
// race); gathering more grows it.
constexpr std::size_t kReservedLeaves = 128;
// Deeper trees than this (never built for a level mesh) are left to the tree walk.
constexpr int kMaxDepth = 256;

}  // namespace

bool NearbyTriangleStore::Keeps(const btCollisionObject& object) {
  return object.isStaticObject() && !object.isKinematicObject() && mesh_ray::QuantizedTreeOf(object);
}

void NearbyTriangleStore::Gather(const void* owner, std::uint64_t version, const btVector3& lo, const btVector3& hi,
                                 const btAlignedObjectArray<const btDbvtNode*>& leaves) {
  if (leaves_.capacity() == 0) {
    leaves_.reserve(kReservedLeaves);
    corners_.reserve(kReservedLeaves);
  }
  leaves_.clear();
  corners_.clear();
  meshCount_ = 0;
  for (int i = 0; i < leaves.size() && meshCount_ < kMaxMeshes; ++i) {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaves[i]->data);
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!object || !Keeps(*object)) continue;
    const std::size_t before = leaves_.size();
    if (!GatherMesh(*object, lo, hi)) {
      // A mesh whose triangles cannot be read is left to the tree walk.
      leaves_.resize(before);
      corners_.resize(before);
    }
  }
  owner_ = owner;
  version_ = version;
  lo_ = lo;
  hi_ = hi;
  leaf_ = leaves_.data();
  corner_ = corners_.data();
  ++gathers_;
}

bool NearbyTriangleStore::GatherMesh(const btCollisionObject& object, const btVector3& lo, const btVector3& hi) {
  btOptimizedBvh& tree = *mesh_ray::QuantizedTreeOf(object);
  const auto& shape = *static_cast<const btBvhTriangleMeshShape*>(object.getCollisionShape());
  // The region in the mesh's space: the box of its eight corners, grown for the rounding of the
  // rays' own move into that space.
  const btTransform toLocal = object.getWorldTransform().inverse();
  btVector3 localLo = toLocal * lo, localHi = localLo;
  for (int corner = 1; corner < 8; ++corner) {
    const btVector3 p = toLocal * btVector3(corner & 1 ? hi.x() : lo.x(), corner & 2 ? hi.y() : lo.y(),
                                            corner & 4 ? hi.z() : lo.z());
    localLo.setMin(p);
    localHi.setMax(p);
  }
  const btVector3 a = localLo.absolute(), b = localHi.absolute();
  const btScalar grow = btScalar(0.05) + btScalar(1e-4) * std::max(a[a.maxAxis()], b[b.maxAxis()]);
  localLo -= btVector3(grow, grow, grow);
  localHi += btVector3(grow, grow, grow);
  unsigned short quantizedLo[3], quantizedHi[3];
  tree.quantizeWithClamp(quantizedLo, localLo, 0);
  tree.quantizeWithClamp(quantizedHi, localHi, 1);

  TriangleSource source(*shape.getMeshInterface());
  const btQuantizedBvhNode* nodes = &tree.getQuantizedNodeArray()[0];
  const int first = static_cast<int>(leaves_.size());
  int pending[kMaxDepth];
  int count = 0;
  pending[count++] = 0;
  while (count > 0) {
    const int at = pending[--count];
    const btQuantizedBvhNode& node = nodes[at];
    if (!testQuantizedAabbAgainstQuantizedAabb(quantizedLo, quantizedHi, node.m_quantizedAabbMin,
                                               node.m_quantizedAabbMax))
      continue;
    if (!node.isLeafNode()) {
      if (count + 2 > kMaxDepth) return false;
      // The left child is taken first, so leaves come out in node order.
      const int left = at + 1;
      pending[count++] = left + mesh_ray::SubtreeSize(nodes[left]);
      pending[count++] = left;
      continue;
    }
    btVector3 corners[3];
    if (!source.Read(node.getTriangleIndex(), corners)) return false;
    Corners stored;
    for (int j = 0; j < 3; ++j)
      for (int axis = 0; axis < 3; ++axis) stored.v[3 * j + axis] = corners[j][axis];
    leaves_.push_back(node);
    corners_.push_back(stored);
  }
  meshes_[meshCount_++] = {&object, first, static_cast<int>(leaves_.size())};
  return true;
}

bool NearbyTriangleStore::Cast(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                               btCollisionWorld::RayResultCallback& result) const {
  const Mesh* mesh = nullptr;
  for (int m = 0; m < meshCount_; ++m)
    if (meshes_[m].object == &object) mesh = &meshes_[m];
  if (!mesh) return false;
  const auto& shape = *static_cast<const btBvhTriangleMeshShape*>(object.getCollisionShape());
  const btQuantizedBvh& tree = *const_cast<btBvhTriangleMeshShape&>(shape).getOptimizedBvh();

  // The segment in the mesh's space, computed as Bullet's ray test computes it.
  const btTransform& pose = object.getWorldTransform();
  const btTransform toLocal = pose.inverse();
  const btVector3 fromLocal = toLocal * from;
  const btVector3 toLocalPoint = toLocal * to;
  mesh_ray::NearestTriangle test(fromLocal, toLocalPoint, result.m_flags);
  const mesh_ray::TreeRay ray(tree, fromLocal, toLocalPoint);
  btScalar best = result.m_closestHitFraction;
  // Past the cut no triangle can bring a nearer hit (the tree walk's reach), so the corners of
  // a leaf that begins past it (the ground under the road) are not even read.
  btScalar cut = best * ray.lambdaMax + ray.slack;
  bool found = false;
  for (int k = mesh->first; k < mesh->end; ++k) {
    const btQuantizedBvhNode& leaf = leaf_[k];
    btScalar enter = 0;
    if (ray.boxes.Compare(leaf) == mesh_ray::QuantizedBoxes::kApart || !ray.MeetsSlabs(leaf, cut, enter)) continue;
    const float* v = corner_[k].v;
    btVector3 corners[3] = {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}};
    test.m_hitFraction = best;
    test.reported = false;
    test.btTriangleRaycastCallback::processTriangle(corners, leaf.getPartId(), leaf.getTriangleIndex());
    if (test.reported) {
      best = test.m_hitFraction;
      cut = best * ray.lambdaMax + ray.slack;
      found = true;
    }
  }
  if (found) mesh_ray::ReportNearest(test, best, object, result);
  return true;
}

}  // namespace engine
