// The static level triangles around a caster's rays, kept from step to step. A bus moves under a
// metre a step and its wheel rays fall onto the same few square metres of road step after step;
// walking the level mesh's tree for them each time fetches nodes and triangles that 100 other
// buses have pushed out of the cache since. The store gathers, once, the leaves of every static
// triangle mesh near the rays (a box around them grown by `kRoom`) into one small array, and
// while every ray of a batch stays inside that box its rays are tested against those leaves
// alone: the same node tests and the same triangle test as Bullet's walk, in the same node
// order, so each ray ends on the same triangle with the same fraction and normal, to the bit.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>

#include <cstdint>
#include <vector>

namespace engine {

// Laid out for a crowded race, where each bus's store is cold by the time its next step comes:
// all a batch reads of the store itself fills two lines, the leaves' quantized boxes are packed
// four to a line, and a triangle's corners (a line of their own) are read only for a leaf a ray
// meets.
class alignas(64) NearbyTriangleStore {
 public:
  // How far past the rays' own box the gathered box reaches, in metres: a bus at racing speed
  // stays inside it for several steps.
  static constexpr float kRoom = 1.5f;
  // Meshes a store keeps at most; the triangles of any further mesh near the rays are left to
  // its tree walk.
  static constexpr int kMaxMeshes = 3;

  // Whether `object` is one whose triangles a store may keep: a static (never moving) quantized
  // triangle mesh of one part. Changes to any such object must bump the owner's version.
  static bool Keeps(const btCollisionObject& object);

  // Whether the store answers for rays that lie within `lo`..`hi` (world space), for `owner`'s
  // static geometry at `version`.
  bool Covers(const void* owner, std::uint64_t version, const btVector3& lo, const btVector3& hi) const {
    return version == version_ && owner == owner_ && lo.x() >= lo_.x() && lo.y() >= lo_.y() &&
           lo.z() >= lo_.z() && hi.x() <= hi_.x() && hi.y() <= hi_.y() && hi.z() <= hi_.z();
  }
  // Forgets what it held, and gathers the leaves overlapping `lo`..`hi` (world space) of each
  // object of `leaves` (broadphase leaves) that it keeps.
  void Gather(const void* owner, std::uint64_t version, const btVector3& lo, const btVector3& hi,
              const btAlignedObjectArray<const btDbvtNode*>& leaves);
  void Clear() { version_ = 0; }

  // The nearest hit of the segment on `object`, handed to `result` as CastRayAtTriangleMesh hands
  // it (only when nearer than `result.m_closestHitFraction`); false, having reported nothing, when
  // the store does not hold that object. The segment must lie in the box the store covers.
  bool Cast(const btVector3& from, const btVector3& to, const btCollisionObject& object,
            btCollisionWorld::RayResultCallback& result) const;

  // The leaves held, over every object, and how often the store has gathered (for tests and tuning).
  int size() const { return static_cast<int>(leaves_.size()); }
  int gathers() const { return gathers_; }

 private:
  struct Mesh {
    const btCollisionObject* object = nullptr;
    int first = 0, end = 0;  // its leaves in leaves_ and corners_, in node order
  };
  // A triangle's corners as the mesh walk reads them (its part's scaling applied).
  struct alignas(64) Corners {
    float v[9];
  };
  bool GatherMesh(const btCollisionObject& object, const btVector3& lo, const btVector3& hi);

  // What Covers and Cast read.
  btVector3 lo_{0, 0, 0}, hi_{0, 0, 0};
  const void* owner_ = nullptr;
  std::uint64_t version_ = 0;  // 0: nothing gathered (a physics world's count starts at 1)
  const btQuantizedBvhNode* leaf_ = nullptr;  // leaves_ and corners_ as of the last gathering
  const Corners* corner_ = nullptr;
  Mesh meshes_[kMaxMeshes];
  int meshCount_ = 0;
  int gathers_ = 0;
  // Read only while gathering.
  std::vector<btQuantizedBvhNode> leaves_;
  std::vector<Corners> corners_;
};

}  // namespace engine
