// A caster's store of the static level triangles near its rays (NearbyTriangleStore.h), held by
// the caster and lent to its ray batches (PhysicsWorld::RaycastBatchInStep). A copy starts empty:
// what a store holds belongs to its own caster's rays.
#pragma once

#include <memory>

namespace engine {

class NearbyTriangleStore;

class NearbyTriangles {
 public:
  NearbyTriangles();
  ~NearbyTriangles();
  NearbyTriangles(const NearbyTriangles&);
  NearbyTriangles& operator=(const NearbyTriangles&);

  NearbyTriangleStore& store() { return *store_; }

 private:
  std::unique_ptr<NearbyTriangleStore> store_;
};

}  // namespace engine
