#include "engine/physics/Physics.h"

#include <optional>
#include <vector>

#include "engine/physics/MeshCollider.h"

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class RaycastTest : public PhysicsTest {
 protected:
  // Three 1 m cubes on the x axis at x = 5, 10, 15; the middle one is a trigger, the last a body.
  void SetUp() override {
    near_ = &world.CreateObject("Near");
    near_->transform().set_position({5, 0, 0});
    near_->AddComponent<BoxCollider>();
    middle_ = &world.CreateObject("Middle");
    middle_->transform().set_position({10, 0, 0});
    middle_->AddComponent<BoxCollider>().set_isTrigger(true);
    far_ = &Box("Far", {15, 0, 0});
    far_->GetComponent<RigidBody>()->set_isKinematic(true);
  }
  std::string FirstHit(const Vector3& origin, const RaycastOptions& options = {}) {
    auto hit = Physics::Raycast(world, origin, {1, 0, 0}, options);
    return hit ? hit->collider->gameObject().name() : "none";
  }
  SceneObject* near_ = nullptr;
  SceneObject* middle_ = nullptr;
  SceneObject* far_ = nullptr;
};

TEST_F(RaycastTest, NearestHitWithPointNormalAndDistance) {
  auto hit = physics().Raycast({0, 0.2f, 0}, {2, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, near_->GetComponent<BoxCollider>());
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.x, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.y, 0.2f, 1e-3f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
  EXPECT_EQ(hit->rigidbody, nullptr);
  EXPECT_EQ(hit->transform, &near_->transform());
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {1, 0, 0}, 4.0f));  // too short
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {-1, 0, 0}));       // wrong way
  // Braces in the reach's place are the default options, an endless ray, not a reach of 0 m.
  EXPECT_TRUE(physics().Raycast({0, 0.2f, 0}, {1, 0, 0}, {}));
  EXPECT_TRUE(Physics::Raycast(world, {0, 0.2f, 0}, {1, 0, 0}, {}));
  EXPECT_TRUE(physics().Raycast({0, 0.2f, 0}, {1, 0, 0}, 5));  // a whole number of metres
}

TEST_F(RaycastTest, LayerMasksAndTheIgnoreRaycastLayer) {
  near_->set_layer(2);  // "Ignore Raycast": skipped by the default mask
  EXPECT_EQ(FirstHit({0, 0, 0}), "Middle");
  RaycastOptions everything;
  everything.layerMask = kAllLayers;
  EXPECT_EQ(FirstHit({0, 0, 0}, everything), "Near");
  near_->set_layer(8);
  middle_->set_layer(8);
  RaycastOptions onlyDefault;
  onlyDefault.layerMask = 1u << 0;
  EXPECT_EQ(FirstHit({0, 0, 0}, onlyDefault), "Far");
  onlyDefault.layerMask = 1u << 9;
  EXPECT_EQ(FirstHit({0, 0, 0}, onlyDefault), "none");
}

TEST_F(RaycastTest, TriggersFollowTheQueryOption) {
  RaycastOptions options;
  EXPECT_EQ(FirstHit({7, 0, 0}, options), "Middle");  // the global setting hits triggers
  options.triggers = QueryTriggerInteraction::Ignore;
  EXPECT_EQ(FirstHit({7, 0, 0}, options), "Far");
  physics().queriesHitTriggers = false;
  options.triggers = QueryTriggerInteraction::UseGlobal;
  EXPECT_EQ(FirstHit({7, 0, 0}, options), "Far");
  options.triggers = QueryTriggerInteraction::Collide;
  EXPECT_EQ(FirstHit({7, 0, 0}, options), "Middle");
}

TEST_F(RaycastTest, IgnoringABodyOrAnObjectsOwnColliders) {
  RaycastOptions options;
  options.ignoreBody = far_->GetComponent<RigidBody>();
  EXPECT_EQ(FirstHit({12, 0, 0}, options), "none");
  options = {};
  options.ignoreObject = near_;
  EXPECT_EQ(FirstHit({0, 0, 0}, options), "Middle");
  auto hit = physics().Raycast({12, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody, far_->GetComponent<RigidBody>());
}

TEST_F(RaycastTest, RaycastAllListsEveryHitNearestFirst) {
  auto hits = Physics::RaycastAll(world, {0, 0, 0}, {1, 0, 0});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->gameObject().name(), "Near");
  EXPECT_EQ(hits[1].collider->gameObject().name(), "Middle");
  EXPECT_EQ(hits[2].collider->gameObject().name(), "Far");
}

TEST_F(RaycastTest, QueriesSeeObjectsMovedSinceTheLastStep) {
  near_->transform().set_position({3, 0, 0});
  auto hit = physics().Raycast({0, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
  near_->SetActive(false);
  EXPECT_EQ(FirstHit({0, 0, 0}), "Middle");
}

// A batch hands each ray exactly what the ray gets alone (hit, point, normal, distance to the
// bit), whatever it meets: boxes, a trigger, a body it ignores, a triangle mesh, or nothing.
TEST_F(RaycastTest, ABatchOfRaysHitsWhatEachRayHitsAlone) {
  SceneObject& ramp = world.CreateObject("Ramp");
  ramp.AddComponent<MeshCollider>().SetTriangles({{0, -1, -3}, {20, 2, -3}, {0, -1, 3}, {20, 2, 3}}, {0, 1, 2, 2, 1, 3});
  using Ray = PhysicsWorld::BatchRay;
  const std::vector<Ray> rays = {
      {{0, 0, 0}, {1, 0, 0}, kInfinity},    {{0, 0.3f, 0.2f}, {2, 0.1f, 0}, 30.0f}, {{7, 0, 0}, {1, 0, 0}, 20.0f},
      {{12, 0, 0}, {1, 0, 0}, 10.0f},       {{10, 5, 0}, {0, -1, 0}, 10.0f},       {{16, 3, 1}, {0, -1, 0.1f}, 8.0f},
      {{0, 0, 0}, {1, 0, 0}, 4.0f},         {{0, 0, 0}, {-1, 0, 0}, 50.0f},        {{0, 0, 0}, {0, 0, 0}, 50.0f},
      {{0, 0, 0}, {1, 0, 0}, 0.0f},         {{5, 0, 0}, {0, 1, 0}, 3.0f},          {{3, 4, 0}, {1, -0.5f, 0}, 25.0f}};
  for (const bool ignoreFar : {false, true})
    for (const auto triggers : {QueryTriggerInteraction::UseGlobal, QueryTriggerInteraction::Ignore}) {
      RaycastOptions options;
      options.triggers = triggers;
      if (ignoreFar) options.ignoreBody = far_->GetComponent<RigidBody>();
      std::vector<std::optional<RaycastHit>> batch(rays.size());
      physics().RaycastBatch(rays.data(), rays.size(), options, batch.data());
      for (std::size_t i = 0; i < rays.size(); ++i) {
        RaycastOptions one = options;
        one.maxDistance = rays[i].maxDistance;
        const auto alone = physics().Raycast(rays[i].origin, rays[i].direction, one);
        ASSERT_EQ(batch[i].has_value(), alone.has_value()) << "ray " << i;
        if (!alone) continue;
        EXPECT_EQ(batch[i]->collider, alone->collider) << "ray " << i;
        EXPECT_EQ(batch[i]->rigidbody, alone->rigidbody) << "ray " << i;
        EXPECT_EQ(batch[i]->distance, alone->distance) << "ray " << i;
        EXPECT_EQ(batch[i]->point, alone->point) << "ray " << i;
        EXPECT_EQ(batch[i]->normal, alone->normal) << "ray " << i;
      }
    }
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Track slabs are large boxes; rays far from their centre must still meet the top face exactly.
TEST_F(PhysicsTest, RaysMeetALargeTiltedSlabExactlyAnywhere) {
  SceneObject& slab = world.CreateObject("Slab");
  slab.transform().set_rotation(Quaternion::Euler(0, 30, 2));
  slab.transform().set_position(slab.transform().rotation() * Vector3{0, -0.5f, 0});
  slab.AddComponent<BoxCollider>().set_size({4000, 1, 4000});
  const Vector3 up = slab.transform().up();
  int hits = 0;
  for (float x = -1200; x <= 1200; x += 31.3f)
    for (float z = -1200; z <= 1200; z += 35.9f) {
      const Vector3 origin{x, 100, z};
      auto hit = Physics::Raycast(world, origin, Vector3::down(), 200.0f);
      ASSERT_TRUE(hit.has_value()) << x << ", " << z;
      EXPECT_NEAR(Vector3::Dot(hit->point, up), 0.0f, 1e-3f) << x << ", " << z;  // on the top face
      EXPECT_NEAR(Vector3::Dot(hit->normal, up), 1.0f, 1e-5f);
      ++hits;
    }
  EXPECT_GT(hits, 5000);
  // From inside the slab a ray does not see it.
  EXPECT_FALSE(Physics::Raycast(world, -up * 0.5f, Vector3::down(), 0.2f).has_value());
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A body of two boxes on child objects (a bus shell and its roof box): rays meet the nearer box,
// name its collider and give the exact distance, from either side and after the body turned.
TEST_F(PhysicsTest, RaysMeetTheRightBoxOfABodyMadeOfBoxes) {
  SceneObject& body = world.CreateObject("Bus");
  body.transform().set_position({10, 0, 0});
  body.AddComponent<RigidBody>().set_isKinematic(true);
  SceneObject& shell = world.CreateObject("Shell", &body.transform());
  shell.AddComponent<BoxCollider>().set_size({2, 2, 10});
  SceneObject& roof = world.CreateObject("Roof", &body.transform());
  roof.transform().set_localPosition({0, 2, 0});
  roof.AddComponent<BoxCollider>().set_size({1, 1, 1});

  struct Case {
    Vector3 origin, direction;
    const char* collider;
    float distance;
  };
  for (const Case& c :
       {Case{{0, 0, 0}, {1, 0, 0}, "Shell", 9.0f}, Case{{0, 2, 0}, {1, 0, 0}, "Roof", 9.5f},
        Case{{20, 0, 3}, {-1, 0, 0}, "Shell", 9.0f}, Case{{10, 10, 0}, {0, -1, 0}, "Roof", 7.5f}}) {
    auto hit = Physics::Raycast(world, c.origin, c.direction, 50.0f);
    ASSERT_TRUE(hit.has_value()) << c.collider;
    EXPECT_EQ(hit->collider->gameObject().name(), c.collider);
    EXPECT_EQ(hit->rigidbody, body.GetComponent<RigidBody>());
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.collider;
  }
  EXPECT_FALSE(Physics::Raycast(world, {0, 4, 0}, {1, 0, 0}, 50.0f).has_value());  // over the roof
  // Turned a quarter about y, the 10 m shell lies along the ray: its end is 5 m from the origin.
  body.transform().set_rotation(Quaternion::Euler(0, 90, 0));
  auto hit = Physics::Raycast(world, {0, 0, 0}, {1, 0, 0}, 50.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
}

// Moving an object without colliders moves the colliders below it: queries still see that.
TEST_F(PhysicsTest, QueriesSeeCollidersMovedWithTheirParent) {
  SceneObject& holder = world.CreateObject("Holder");
  SceneObject& box = world.CreateObject("Box", &holder.transform());
  box.AddComponent<BoxCollider>();
  ASSERT_TRUE(Physics::Raycast(world, {0, 0, -5}, {0, 0, 1}, 10.0f).has_value());
  holder.transform().set_position({0, 3, 0});
  EXPECT_FALSE(Physics::Raycast(world, {0, 0, -5}, {0, 0, 1}, 10.0f).has_value());
  auto hit = Physics::Raycast(world, {0, 3, -5}, {0, 0, 1}, 10.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

}  // namespace
}  // namespace physics_test
