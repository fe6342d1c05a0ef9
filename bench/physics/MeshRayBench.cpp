// Nearest-hit rays against one static 20,000-triangle track mesh: Bullet's own ray test of the
// object against the walk the queries use (engine/physics/MeshRayCast.h), for wheel rays (short,
// straight down onto the surface) and sensor rays (30 m along it, most of them missing).
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/physics/MeshRayCast.h"

namespace {

constexpr int kQuads = 100;
constexpr float kSize = 600.0f;

float Height(float x, float z) { return 0.4f * std::sin(x * 0.05f) * std::cos(z * 0.04f); }

// A gently rolling 600 x 600 m sheet, built as MeshCollider builds a mesh shape.
struct Track {
  Track() {
    auto corner = [](int x, int z) {
      const float px = -kSize / 2 + kSize * static_cast<float>(x) / kQuads;
      const float pz = -kSize / 2 + kSize * static_cast<float>(z) / kQuads;
      return btVector3(px, Height(px, pz), pz);
    };
    for (int z = 0; z < kQuads; ++z)
      for (int x = 0; x < kQuads; ++x) {
        mesh.addTriangle(corner(x, z), corner(x, z + 1), corner(x + 1, z), false);
        mesh.addTriangle(corner(x + 1, z), corner(x, z + 1), corner(x + 1, z + 1), false);
      }
    shape = std::make_unique<btBvhTriangleMeshShape>(&mesh, true, true);
    object.setCollisionShape(shape.get());
    object.setWorldTransform(btTransform::getIdentity());
  }
  btTriangleMesh mesh{true, false};
  std::unique_ptr<btBvhTriangleMeshShape> shape;
  btCollisionObject object;
};

std::vector<std::pair<btVector3, btVector3>> Rays(bool wheels) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> across(-kSize * 0.45f, kSize * 0.45f), turn(0.0f, 6.2832f);
  std::vector<std::pair<btVector3, btVector3>> rays;
  for (int i = 0; i < 4096; ++i) {
    const float x = across(random), z = across(random);
    const btVector3 from(x, Height(x, z) + (wheels ? 0.5f : 0.3f), z);
    const float yaw = turn(random);
    const btVector3 to = wheels ? from - btVector3(0, 1.0f, 0) : from + btVector3(std::cos(yaw), 0, std::sin(yaw)) * 30.0f;
    rays.emplace_back(from, to);
  }
  return rays;
}

struct Closest final : btCollisionWorld::RayResultCallback {
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    return r.m_hitFraction;
  }
};

// Arg 0: Bullet's ray test, 1: the walk. Range 1: 0 wheel rays, 1 sensor rays.
void MeshRays(benchmark::State& state) {
  static const Track track;
  const bool walk = state.range(0) == 1;
  const auto rays = Rays(state.range(1) == 0);
  std::size_t next = 0, hits = 0;
  for (auto _ : state) {
    const auto& [from, to] = rays[next++ % rays.size()];
    Closest result;
    if (walk)
      engine::CastRayAtTriangleMesh(from, to, track.object, result);
    else
      btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from),
                                      btTransform(btMatrix3x3::getIdentity(), to),
                                      const_cast<btCollisionObject*>(&track.object), track.shape.get(),
                                      track.object.getWorldTransform(), result);
    hits += result.hasHit();
    benchmark::DoNotOptimize(result.m_closestHitFraction);
  }
  state.counters["hitShare"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(MeshRays)->ArgNames({"walk", "sensor"})->ArgsProduct({{0, 1}, {0, 1}});
