/*
 * Gives each holder one store of its own: copy construction starts with a fresh empty store, and
 * assignment clears the target's without sharing.
 */
#include "engine/physics/NearbyTriangles.h"

#include "engine/physics/NearbyTriangleStore.h"

namespace engine {

NearbyTriangles::NearbyTriangles() : store_(std::make_unique<NearbyTriangleStore>()) {}
NearbyTriangles::~NearbyTriangles() = default;
NearbyTriangles::NearbyTriangles(const NearbyTriangles&) : NearbyTriangles() {}
NearbyTriangles& NearbyTriangles::operator=(const NearbyTriangles&) {
  store_->Clear();
  return *this;
}

}  // namespace engine
