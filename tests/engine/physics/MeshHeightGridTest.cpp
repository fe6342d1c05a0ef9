// The height grid may turn a ray away only when no triangle can meet it; anything it cannot
// judge (odd input, a mesh scaled since) goes on to the walk.
#include "engine/physics/MeshHeightGrid.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <gtest/gtest.h>

#include <limits>

namespace physics_test {
namespace {

// A 40 m square of road at height 0 with a 2 m ramp rising to 1 m along its far edge.
void AddRoadWithRamp(btTriangleMesh& mesh) {
  mesh.addTriangle({0, 0, 0}, {40, 0, 0}, {40, 0, 40}, false);
  mesh.addTriangle({0, 0, 0}, {40, 0, 40}, {0, 0, 40}, false);
  mesh.addTriangle({0, 0, 40}, {40, 0, 40}, {40, 1, 42}, false);
}

TEST(MeshHeightGridTest, TurnsAwayOnlyRaysThatPassClearOfEveryTriangle) {
  btTriangleMesh mesh(true, false);  // its arrays point into it: not to be copied
  AddRoadWithRamp(mesh);
  const auto grid = engine::MeshHeightGrid::Build(mesh);
  ASSERT_TRUE(grid.has_value());
  const btVector3 unscaled(1, 1, 1);
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    btVector3 from, to;
    bool mayHit;
  };
  const Case cases[] = {
      {"a sensor a metre over the flat road", {5, 1, 5}, {35, 1, 20}, false},
      {"a sensor a millimetre over the road", {5, 0.001f, 5}, {35, 0.001f, 20}, true},
      {"a sensor level with the road", {5, 0, 5}, {35, 0, 20}, true},
      {"a sensor under the road", {5, -0.5f, 5}, {35, -0.5f, 20}, false},
      {"a wheel ray down onto the road", {10, 1, 10}, {10, -0.2f, 10}, true},
      {"a wheel ray that stops short of the road", {10, 1, 10}, {10, 0.3f, 10}, false},
      {"a sensor into the ramp", {20, 0.5f, 30}, {20, 0.5f, 45}, true},
      {"a ray beside the mesh", {60, 0, 0}, {80, 0, 40}, false},
      {"a ray from far off across the mesh", {-1e30f, 0, 20}, {1e30f, 0, 20}, true},
      {"a ray far off, outside the mesh", {-1e30f, 5, 1e30f}, {-1e29f, 5, 1e30f}, false},
      {"a ray from infinity", {-inf, 0, 20}, {20, 0, 20}, true},
      {"a ray from NaN", {nan, 1, 5}, {35, 1, 20}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(grid->MayHit(c.from, c.to, unscaled), c.mayHit) << c.name;
  // The mesh's scaling has changed since the grid was built: the grid knows nothing.
  EXPECT_TRUE(grid->MayHit({5, 1, 5}, {35, 1, 20}, btVector3(1, 2, 1)));
}

TEST(MeshHeightGridTest, NoGridForAMeshWithoutTriangles) {
  btTriangleMesh empty(true, false);
  EXPECT_FALSE(engine::MeshHeightGrid::Build(empty).has_value());
}

}  // namespace
}  // namespace physics_test
