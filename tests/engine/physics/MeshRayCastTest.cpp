// The nearest-first mesh walk, height grid first as MeshCollider builds it, against Bullet's own
// ray test, on a patch of a real level's road and ground: every ray must end on the same triangle
// with the same fraction and normal, to the bit.
#include "engine/physics/MeshRayCast.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/MeshHeightGrid.h"
#include "engine/physics/NearbyTriangleStore.h"
#include "engine/physics/NearbyTriangles.h"

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

struct PatchMesh {
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<int> indices;
};

// tests/engine/physics/data/level_patch.txt: 'o name', 'v x y z', 'f a b c' lines.
std::vector<PatchMesh> LoadLevelPatch() {
  std::ifstream in(BUSGAME_SOURCE_DIR "/tests/engine/physics/data/level_patch.txt");
  std::vector<PatchMesh> meshes;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    if (kind == "o") {
      meshes.emplace_back();
      fields >> meshes.back().name;
    } else if (kind == "v") {
      Vector3 v;
      fields >> v.x >> v.y >> v.z;
      meshes.back().vertices.push_back(v);
    } else if (kind == "f") {
      for (int i = 0; i < 3; ++i) {
        int index = 0;
        fields >> index;
        meshes.back().indices.push_back(index);
      }
    }
  }
  return meshes;
}

// What a ray test reports, field by field, so two casts can be compared to the bit.
struct Report final : btCollisionWorld::RayResultCallback {
  Report(float start, unsigned int flags) {
    m_closestHitFraction = start;
    m_flags = flags;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    ++reports;
    worldNormal = normalInWorldSpace;
    fraction = r.m_hitFraction;
    normal = r.m_hitNormalLocal;
    part = r.m_localShapeInfo->m_shapePart;
    triangle = r.m_localShapeInfo->m_triangleIndex;
    object = r.m_collisionObject;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
  int reports = 0;
  bool worldNormal = false;
  float fraction = 0;
  btVector3 normal{0, 0, 0};
  int part = -1, triangle = -1;
  const btCollisionObject* object = nullptr;
};

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A mesh shape built as MeshCollider builds one, placed at `pose`, with its height grid built
// after the scaling or (`staleGrid`) before it.
struct TestMesh {
  TestMesh(const PatchMesh& patch, const btTransform& pose, const btVector3& scaling, bool staleGrid = false) {
    mesh = std::make_unique<btTriangleMesh>(true, false);
    for (std::size_t i = 0; i + 2 < patch.indices.size(); i += 3) {
      const Vector3& a = patch.vertices[patch.indices[i]];
      const Vector3& b = patch.vertices[patch.indices[i + 1]];
      const Vector3& c = patch.vertices[patch.indices[i + 2]];
      mesh->addTriangle({a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z}, false);
    }
    shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true, true);
    if (staleGrid) heights = engine::MeshHeightGrid::Build(*mesh);
    if (!(scaling == btVector3(1, 1, 1))) shape->setLocalScaling(scaling);
    if (!staleGrid) heights = engine::MeshHeightGrid::Build(*mesh);
    shape->setUserPointer(&heights.value());
    object.setCollisionShape(shape.get());
    object.setWorldTransform(pose);
  }
  std::unique_ptr<btTriangleMesh> mesh;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
  std::optional<engine::MeshHeightGrid> heights;
  btCollisionObject object;
};

// Rays of the kinds a race casts (wheels straight down onto the road, sensors along it) and
// the awkward ones: any direction, exactly along an axis, zero length, along a triangle's edge,
// and straight down onto an edge two triangles share.
std::vector<std::pair<btVector3, btVector3>> PatchRays(const PatchMesh& road, const btTransform& pose) {
  std::mt19937 random(25);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto corner = [&](int i) {
    const Vector3& v = road.vertices[road.indices[i]];
    return pose * btVector3(v.x, v.y, v.z);
  };
  btVector3 lo = corner(0), hi = corner(0);
  for (std::size_t i = 1; i < road.indices.size(); ++i) {
    lo.setMin(corner(static_cast<int>(i)));
    hi.setMax(corner(static_cast<int>(i)));
  }
  const btVector3 mid = (lo + hi) * 0.5f;
  auto over = [&](float height) {
    return btVector3(uniform(lo.x(), hi.x()), mid.y() + height, uniform(lo.z(), hi.z()));
  };
  std::vector<std::pair<btVector3, btVector3>> rays;
  for (int i = 0; i < 400; ++i) {  // wheels
    const btVector3 from = over(uniform(-0.5f, 6.0f));
    rays.emplace_back(from, from - btVector3(uniform(-0.05f, 0.05f), uniform(0.5f, 8.0f), uniform(-0.05f, 0.05f)));
  }
  for (int i = 0; i < 400; ++i) {  // sensors
    const btVector3 from = over(uniform(-1.0f, 3.0f));
    const float yaw = uniform(0.0f, 6.2832f), length = uniform(5.0f, 60.0f);
    rays.emplace_back(from, from + btVector3(std::cos(yaw), uniform(-0.1f, 0.05f), std::sin(yaw)) * length);
  }
  for (int i = 0; i < 400; ++i) rays.emplace_back(over(uniform(-10, 20)), over(uniform(-10, 20)));  // anything
  const btVector3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int i = 0; i < 120; ++i) {
    const btVector3 from = over(uniform(-2.0f, 4.0f));
    rays.emplace_back(from, from + axes[i % 6] * uniform(1.0f, 40.0f));
  }
  for (int i = 0; i < 20; ++i) {
    const btVector3 at = over(uniform(-1.0f, 1.0f));
    rays.emplace_back(at, at);
  }
  for (int t = 0; t + 2 < static_cast<int>(road.indices.size()); t += 3 * 7) {
    rays.emplace_back(corner(t), corner(t + 1));  // along an edge
    const btVector3 edge = (corner(t + 1) + corner(t + 2)) * 0.5f;
    rays.emplace_back(edge + btVector3(0, 2, 0), edge - btVector3(0, 2, 0));  // onto a shared edge
    const btVector3 vertex = corner(t + 2);
    rays.emplace_back(vertex + btVector3(0.5f, 3, -0.25f), vertex - btVector3(0.5f, 3, -0.25f));  // through a vertex
    // Level with a vertex, a hair above and below it: the height grid's edge cases.
    for (const float rise : {-1e-3f, -1e-5f, 0.0f, 1e-5f, 1e-3f, 2e-2f})
      rays.emplace_back(vertex + btVector3(-3, rise, 0.5f), vertex + btVector3(3, rise, -0.5f));
  }
  return rays;
}

// Bullet's ray test of one object and the walk, from the same starting state, must report the
// same thing. The table covers a mesh at rest, one turned and moved, one scaled by its shape
// (with its grid built before the scaling too), a hit already found by an earlier object, and
// the triangle test's own options.
TEST(MeshRayCastTest, EveryRayEndsOnTheTriangleBulletsOwnTestFinds) {
  const std::vector<PatchMesh> patch = LoadLevelPatch();
  ASSERT_EQ(patch.size(), 2u);
  const btTransform rest = btTransform::getIdentity();
  const btTransform turned(btQuaternion(btVector3(0, 1, 0), 1.3f) * btQuaternion(btVector3(1, 0, 0), 0.2f),
                           btVector3(40, -2, -300));
  struct Case {
    const char* name;
    btTransform pose;
    btVector3 scaling;
    float start;
    unsigned int flags;
    bool staleGrid = false;
  };
  const unsigned int gjk = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  const Case cases[] = {
      {"at rest", rest, {1, 1, 1}, 1.0f, gjk},
      {"turned and moved", turned, {1, 1, 1}, 1.0f, gjk},
      {"scaled", rest, {1.5f, 0.5f, 2.0f}, 1.0f, gjk},
      {"scaled after its height grid was built", rest, {1.5f, 0.5f, 2.0f}, 1.0f, gjk, true},
      {"after a nearer hit", rest, {1, 1, 1}, 0.4f, gjk},
      {"back faces left out, normals unflipped", turned, {1, 1, 1}, 1.0f,
       btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_KeepUnflippedNormal},
  };
  for (const Case& c : cases)
    for (const PatchMesh& part : patch) {
      SCOPED_TRACE(std::string(c.name) + ", " + part.name);
      TestMesh mesh(part, c.pose, c.scaling, c.staleGrid);
      const btTransform scaled(c.pose.getBasis().scaled(c.scaling), c.pose.getOrigin());
      int hits = 0;
      for (const auto& [from, to] : PatchRays(patch[0], scaled)) {
        Report bullet(c.start, c.flags), walk(c.start, c.flags);
        btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from),
                                        btTransform(btMatrix3x3::getIdentity(), to), &mesh.object,
                                        mesh.shape.get(), c.pose, bullet);
        ASSERT_TRUE(engine::CastRayAtTriangleMesh(from, to, mesh.object, walk));
        ASSERT_EQ(walk.reports > 0, bullet.reports > 0)
            << "from " << from.x() << " " << from.y() << " " << from.z() << " to " << to.x() << " " << to.y()
            << " " << to.z();
        if (bullet.reports == 0) continue;
        ++hits;
        EXPECT_EQ(walk.reports, 1);
        EXPECT_TRUE(walk.worldNormal);
        EXPECT_EQ(walk.object, bullet.object);
        EXPECT_EQ(walk.part, bullet.part);
        EXPECT_EQ(walk.triangle, bullet.triangle) << "fractions " << walk.fraction << " " << bullet.fraction;
        EXPECT_TRUE(SameBits(walk.fraction, bullet.fraction)) << walk.fraction << " vs " << bullet.fraction;
        for (int axis = 0; axis < 3; ++axis) EXPECT_TRUE(SameBits(walk.normal[axis], bullet.normal[axis]));
      }
      EXPECT_GT(hits, 50);  // the rays do reach the mesh
    }
}

// Through the world: the closest-hit query (the walk) and the every-hit query (Bullet's own
// walk, nearest first) agree on the nearest hit of the level patch, to the bit.
TEST_F(PhysicsTest, TheNearestHitOnALevelMeshIsTheFirstOfAllItsHits) {
  const std::vector<PatchMesh> patch = LoadLevelPatch();
  for (const PatchMesh& part : patch)
    world.CreateObject(part.name).AddComponent<MeshCollider>().SetTriangles(part.vertices, part.indices);
  int hits = 0;
  for (const auto& [from, to] : PatchRays(patch[0], btTransform::getIdentity())) {
    const Vector3 origin(from.x(), from.y(), from.z());
    const Vector3 delta(to.x() - from.x(), to.y() - from.y(), to.z() - from.z());
    RaycastOptions options;
    options.maxDistance = delta.magnitude();
    const auto nearest = physics().Raycast(origin, delta, options);
    const auto all = physics().RaycastAll(origin, delta, options);
    ASSERT_EQ(nearest.has_value(), !all.empty());
    if (!nearest) continue;
    ++hits;
    EXPECT_EQ(nearest->collider, all.front().collider);
    EXPECT_EQ(nearest->distance, all.front().distance);
    EXPECT_EQ(nearest->point, all.front().point);
    EXPECT_EQ(nearest->normal, all.front().normal);
  }
  EXPECT_GT(hits, 400);
}


// A body's four wheel rays over the level patch, cast with a store of the triangles near them
// and without (the tree walk): the hits must agree to the bit, step after step while the store
// is reused, and after every change that could leave it stale.
struct WheelsOverPatch {
  static constexpr int kWheels = 4;
  using Hits = std::array<std::optional<RaycastHit>, kWheels>;

  WheelsOverPatch() : patch(LoadLevelPatch()) {
    for (const PatchMesh& part : patch) {
      SceneObject& mesh = world.CreateObject(part.name);
      mesh.AddComponent<MeshCollider>().SetTriangles(part.vertices, part.indices);
      meshes.push_back(&mesh);
      for (const Vector3& v : part.vertices) {
        low = std::min(low, v.y);
        high = std::max(high, v.y);
      }
    }
    SceneObject& bus = world.CreateObject("Bus");
    bus.transform().set_position({-250, high + 3, 140});
    bus.AddComponent<BoxCollider>().set_size({2.5f, 1, 8});
    body = &bus.AddComponent<RigidBody>();
    body->set_isKinematic(true);
    // A few steps, for the meshes to settle among the objects that stay put, as a level's do.
    for (int frame = 0; frame < 6; ++frame) world.Step(1.0f / 60.0f);
  }
  PhysicsWorld& physics() { return world.System<PhysicsWorld>(); }

  // The wheels of a bus centred at (x, z), heading along z; from the store, or walking the tree.
  Hits Cast(float x, float z, bool fromStore) {
    PhysicsWorld::BatchRay rays[kWheels];
    for (int i = 0; i < kWheels; ++i)
      rays[i] = {{x + (i & 1 ? 1.2f : -1.2f), high + 0.5f, z + (i & 2 ? 3.5f : -3.5f)}, {0, -1, 0}, high - low + 1};
    RaycastOptions options;
    options.triggers = QueryTriggerInteraction::Ignore;
    options.ignoreBody = body;
    Hits hits;
    physics().RaycastBatchInStep(rays, kWheels, options, hits.data(), fromStore ? &nearby : nullptr);
    return hits;
  }
  static bool Same(const Hits& a, const Hits& b) {
    for (int i = 0; i < kWheels; ++i) {
      if (a[i].has_value() != b[i].has_value()) return false;
      if (!a[i]) continue;
      if (a[i]->collider != b[i]->collider || !SameBits(a[i]->distance, b[i]->distance)) return false;
      for (int axis = 0; axis < 3; ++axis)
        if (!SameBits(a[i]->normal[axis], b[i]->normal[axis])) return false;
    }
    return true;
  }

  World world;
  std::vector<PatchMesh> patch;
  std::vector<SceneObject*> meshes;  // road, ground
  RigidBody* body = nullptr;
  float low = 1e9f, high = -1e9f;
  NearbyTriangles nearby;
};

TEST(NearbyTrianglesTest, WheelRaysFromTheStoreEndWhereTheTreeWalkEnds) {
  WheelsOverPatch scene;
  // Along the road, 0.3 m a step and more, then back across it.
  int hits = 0, steps = 0;
  for (int i = 0; i < 240; ++i, ++steps) {
    const float x = i < 120 ? -272.0f + 0.3f * i : -236.0f - 0.3f * (i - 120);
    const float z = i < 120 ? 118.0f + 0.36f * i : 161.0f - 0.1f * (i - 120);
    const auto walked = scene.Cast(x, z, false), served = scene.Cast(x, z, true);
    ASSERT_TRUE(WheelsOverPatch::Same(walked, served)) << "step " << i << " at " << x << ", " << z;
    for (const auto& h : served) hits += h.has_value();
  }
  EXPECT_GT(hits, steps * WheelsOverPatch::kWheels * 3 / 4);
  EXPECT_GT(scene.nearby.store().size(), 0);
  // A store is gathered again only when a ray leaves its box: every few steps, not every one.
  EXPECT_LT(scene.nearby.store().gathers(), steps / 4);
}

TEST(NearbyTrianglesTest, AStoreIsGatheredAnewWheneverItCouldBeStale) {
  const auto raised = [](const PatchMesh& mesh) {
    std::vector<Vector3> vertices = mesh.vertices;
    for (Vector3& v : vertices) v.y += 0.25f;
    return vertices;
  };
  struct Case {
    const char* name;
    std::function<void(WheelsOverPatch&)> change;
    float x = -257.0f, z = 140.0f;  // where the wheels are after the change
  };
  const Case cases[] = {
      // Along itself, so that road lies under the wheels still, but other triangles of it.
      {"road moved", [](WheelsOverPatch& s) { s.meshes[0]->transform().set_position({7.8f, 0.25f, 6.3f}); }},
      {"road re-shaped",
       [&](WheelsOverPatch& s) {
         s.meshes[0]->GetComponent<MeshCollider>()->SetTriangles(raised(s.patch[0]), s.patch[0].indices);
       }},
      {"road removed", [](WheelsOverPatch& s) { s.world.DestroyImmediate(*s.meshes[0]); }},
      {"road disabled", [](WheelsOverPatch& s) { s.meshes[0]->GetComponent<MeshCollider>()->set_enabled(false); }},
      {"road on a layer the rays ignore", [](WheelsOverPatch& s) { s.meshes[0]->set_layer(2); }},
      {"a new road above the old",
       [&](WheelsOverPatch& s) {
         s.world.CreateObject("road2").AddComponent<MeshCollider>().SetTriangles(raised(s.patch[0]),
                                                                                 s.patch[0].indices);
       }},
      {"bus respawned elsewhere", [](WheelsOverPatch&) {}, -230.0f, 120.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WheelsOverPatch scene;
    const auto before = scene.Cast(-257.0f, 140.0f, true);
    ASSERT_TRUE(WheelsOverPatch::Same(before, scene.Cast(-257.0f, 140.0f, false)));
    c.change(scene);
    scene.physics().Sync();
    const auto walked = scene.Cast(c.x, c.z, false);
    ASSERT_FALSE(WheelsOverPatch::Same(before, walked)) << "the change must change what the wheels meet";
    EXPECT_TRUE(WheelsOverPatch::Same(walked, scene.Cast(c.x, c.z, true)));
  }
}

}  // namespace
}  // namespace physics_test
