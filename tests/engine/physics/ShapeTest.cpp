// Every collider kind: where bodies come to rest on it and where rays meet it.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, BodiesOfEveryShapeRestOnTheGroundAtTheirSize) {
  Ground(0.0f);
  SceneObject& box = Box("Box", {-6, 3, 0}, {1, 2, 1});
  SceneObject& ball = Ball("Ball", {-2, 3, 0}, 0.75f);
  SceneObject& capsule = world.CreateObject("Capsule");
  capsule.transform().set_position({2, 3, 0});
  auto& shape = capsule.AddComponent<CapsuleCollider>();
  shape.set_radius(0.3f);
  shape.set_height(2.0f);
  shape.set_direction(0);  // lying along x
  capsule.AddComponent<RigidBody>();
  SceneObject& scaled = Box("Scaled", {6, 3, 0});
  scaled.transform().set_localScale({1, 3, 1});  // the box grows with its transform
  Step(3.0f);
  EXPECT_NEAR(box.transform().position().y, 1.0f, 0.01f);
  EXPECT_NEAR(ball.transform().position().y, 0.75f, 0.01f);
  EXPECT_NEAR(capsule.transform().position().y, 0.3f, 0.01f);
  EXPECT_NEAR(scaled.transform().position().y, 1.5f, 0.01f);
}

TEST_F(PhysicsTest, MeshAndTerrainCarryBodiesAndAnswerRays) {
  // A 20 x 20 m two-triangle floor at y = 1 and, beside it, a terrain sloping from 0 to 4 m.
  SceneObject& floor = world.CreateObject("Floor");
  floor.AddComponent<MeshCollider>().SetTriangles({{-10, 1, -10}, {10, 1, -10}, {-10, 1, 10}, {10, 1, 10}},
                                                  {0, 2, 1, 1, 2, 3});
  SceneObject& hill = world.CreateObject("Hill");
  hill.transform().set_position({20, 0, -10});
  auto data = std::make_shared<TerrainData>();
  data->size = {20, 10, 20};
  data->SetHeightmapSize(3, 3);
  data->SetHeights(0, 0, {{0, 0.2f, 0.4f}, {0, 0.2f, 0.4f}, {0, 0.2f, 0.4f}});  // rises along x
  hill.AddComponent<Terrain>().terrainData = data;
  hill.AddComponent<TerrainCollider>();

  SceneObject& onFloor = Box("OnFloor", {0, 4, 0});
  Step(2.0f);
  EXPECT_NEAR(onFloor.transform().position().y, 1.5f, 0.01f);

  auto down = Physics::Raycast(world, {0, 10, 3}, Vector3::down());
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(down->collider, floor.GetComponent<MeshCollider>());
  EXPECT_NEAR(down->point.y, 1.0f, 1e-3f);
  // Halfway up the hill: 2 m high, the surface tilted towards -x.
  auto slope = Physics::Raycast(world, {30, 10, 0}, Vector3::down());
  ASSERT_TRUE(slope.has_value());
  EXPECT_EQ(slope->collider, hill.GetComponent<TerrainCollider>());
  EXPECT_NEAR(slope->point.y, 2.0f, 1e-3f);
  EXPECT_NEAR(slope->point.y, hill.GetComponent<Terrain>()->SampleHeight({30, 0, 0}), 1e-3f);
  EXPECT_LT(slope->normal.x, -0.15f);

  // Edited heights take effect once the collider is refreshed.
  data->SetHeights(0, 0, {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}});
  hill.GetComponent<TerrainCollider>()->Refresh();
  auto raised = Physics::Raycast(world, {30, 10, 0}, Vector3::down());
  ASSERT_TRUE(raised.has_value());
  EXPECT_NEAR(raised->point.y, 5.0f, 1e-3f);
}

TEST_F(PhysicsTest, DisabledColliderStopsCarrying) {
  SceneObject& ground = Ground(0.0f);
  SceneObject& box = Box("Box", {0, 0.5f, 0});
  Step(1.0f);
  ground.GetComponent<BoxCollider>()->set_enabled(false);
  box.GetComponent<RigidBody>()->WakeUp();
  Step(1.0f);
  EXPECT_LT(box.transform().position().y, -2.0f);
}

TEST_F(PhysicsTest, RelativeForcesFollowTheBodyAndOffCentrePushesSpin) {
  World w;
  SceneObject& o = w.CreateObject("Body");
  o.transform().set_rotation(Quaternion::Euler(0, 90, 0));  // local forward is world +x
  o.AddComponent<BoxCollider>();
  auto& rb = o.AddComponent<RigidBody>();
  rb.useGravity = false;
  rb.angularDrag = 0;
  rb.AddRelativeForce({0, 0, 2}, ForceMode::VelocityChange);
  rb.AddRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);  // about local right = world -z
  w.Step(0.02f);
  EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-4f);
  EXPECT_NEAR(rb.velocity().z, 0.0f, 1e-4f);
  EXPECT_NEAR(rb.angularVelocity().z, -1.0f, 1e-3f);

  // A push forward at the body's right side turns it left (anticlockwise seen from above).
  SceneObject& other = w.CreateObject("Other");
  other.transform().set_position({0, 0, 10});
  other.AddComponent<BoxCollider>();
  auto& pushed = other.AddComponent<RigidBody>();
  pushed.useGravity = false;
  pushed.AddForceAtPosition({0, 0, 1}, {0.5f, 0, 10}, ForceMode::Impulse);
  w.Step(0.02f);
  EXPECT_NEAR(pushed.velocity().z, 1.0f, 1e-4f);
  EXPECT_LT(pushed.angularVelocity().y, -0.5f);
}

}  // namespace
}  // namespace physics_test
