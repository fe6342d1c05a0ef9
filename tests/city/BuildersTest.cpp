// The load-time builders in a world of their own: the road follows the race route exactly and
// can be driven on, the ground takes its heights, scenery batches merge by material.
#include <gtest/gtest.h>

#include <cmath>

#include "city/BusBodyBuilder.h"
#include "city/GroundBuilder.h"
#include "city/RoadBuilder.h"
#include "city/SceneryBatch.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "race/WaypointCircuit.h"

namespace {

using engine::Vector3;

std::shared_ptr<engine::Material> Named(const char* name) {
  auto m = std::make_shared<engine::Material>();
  m->name = name;
  return m;
}

class CityWorld : public ::testing::Test {
 protected:
  // A rounded square route on a slope: 40 nodes 100 m across, rising 4 m from west to east.
  engine::Transform& MakeRoute() {
    auto& container = world.CreateObject("Route");
    for (int i = 0; i < 40; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / 40.0f;
      const Vector3 p{50.0f * std::sin(a), 2.0f * std::sin(a), 50.0f * std::cos(a)};
      world.CreateObject("Node" + std::to_string(i), &container.transform()).transform().set_position(p);
    }
    return container.transform();
  }

  engine::World world;
  engine::LogCapture log;
};

TEST_F(CityWorld, RoadCentreLineRunsThroughTheNodesOnTheRouteSpline) {
  const std::vector<Vector3> nodes = {{0, 0, 0}, {0, 1, 40}, {30, 2, 60}, {60, 1, 30}, {40, 0, -10}};
  const auto line = RoadBuilder::SampleCentreLine(nodes, 2.0f);
  ASSERT_GT(line.size(), 60u);
  // Each node starts its own piece; the points between follow the race's spline.
  std::size_t k = 0;
  for (std::size_t node = 0; node < nodes.size(); ++node) {
    ASSERT_LT(k, line.size());
    EXPECT_NEAR(Vector3::Distance(line[k], nodes[node]), 0.0f, 1e-4f) << "node " << node;
    const Vector3& p0 = nodes[(node + nodes.size() - 1) % nodes.size()];
    const Vector3& p2 = nodes[(node + 1) % nodes.size()];
    const Vector3& p3 = nodes[(node + 2) % nodes.size()];
    const int pieces = static_cast<int>(std::ceil(Vector3::Distance(nodes[node], p2) / 2.0f));
    const float t = 1.0f / static_cast<float>(pieces);
    EXPECT_NEAR(
        Vector3::Distance(line[k + 1], Kestrel::WaypointCircuit::CatmullRom(p0, nodes[node], p2, p3, t)),
        0.0f, 1e-4f);
    k += static_cast<std::size_t>(pieces);
  }
  EXPECT_EQ(k, line.size());
  EXPECT_TRUE(RoadBuilder::SampleCentreLine({{0, 0, 0}, {1, 0, 0}}, 2.0f).empty());
}

TEST_F(CityWorld, BuiltRoadCarriesAVehicleAtTheRouteHeightWithRaisedKerbs) {
  engine::Transform& route = MakeRoute();
  auto& road = world.CreateObject("Road");
  auto& builder = road.AddComponent<RoadBuilder>();
  builder.roadMaterial = Named("road");
  builder.kerbMaterial = Named("kerb");
  builder.pavementMaterial = Named("pavement");
  builder.route = &route;
  builder.OnCreate();  // fields set after the component was added, as a scene load does

  auto* filter = road.GetComponent<engine::MeshFilter>();
  auto* renderer = road.GetComponent<engine::MeshRenderer>();
  ASSERT_NE(filter, nullptr);
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(road.GetComponent<engine::MeshCollider>(), nullptr);
  ASSERT_EQ(filter->mesh->subMeshCount(), 3u);
  for (const auto& sub : filter->mesh->subMeshes) EXPECT_FALSE(sub.empty());
  EXPECT_EQ(renderer->materials.size(), 3u);
  EXPECT_TRUE(renderer->isStatic);
  world.Step(0.02f);

  // On the centre line at a node, and half a lane off it, the road is at the node's height; on
  // the pavement it is a kerb higher.
  for (int i : {0, 7, 23}) {
    const Vector3 node = route.gameObject().child(static_cast<std::size_t>(i)).transform().position();
    const Vector3 outward = Vector3::Normalize(Vector3{node.x, 0, node.z});
    for (const auto& [offset, expected] : {std::pair{0.0f, 0.0f}, {3.0f, 0.0f}, {9.0f, builder.kerbHeight}}) {
      const Vector3 from = node + outward * offset + Vector3{0, 10, 0};
      auto hit = engine::Physics::Raycast(world, from, Vector3::down(), 20.0f);
      ASSERT_TRUE(hit.has_value()) << "node " << i << " offset " << offset;
      EXPECT_NEAR(hit->point.y, node.y + expected, 0.05f) << "node " << i << " offset " << offset;
    }
  }
}

// A stretch (a bridge deck, a dirt track) covers just its metres of the route, also across the
// first node, and is driven on there; the rest of the loop has no road of it.
TEST_F(CityWorld, RoadStretchBuildsOnlyItsPartOfTheRouteAcrossTheFirstNode) {
  engine::Transform& route = MakeRoute();
  const float loop = 2.0f * 3.14159265f * 50.0f;  // about; the spline is close to the circle
  struct Case {
    float from, to;
    int insideNode, outsideNode;
  } cases[] = {{20.0f, 60.0f, 5, 20}, {loop - 20.0f, loop + 20.0f, 0, 10}};
  for (const Case& c : cases) {
    auto& road = world.CreateObject("Stretch");
    auto& builder = road.AddComponent<RoadBuilder>();
    builder.route = &route;
    builder.fromDistance = c.from;
    builder.toDistance = c.to;
    builder.OnCreate();
    world.Step(0.02f);
    auto ground = [&](int node) {
      const Vector3 p = route.gameObject().child(static_cast<std::size_t>(node)).transform().position();
      return engine::Physics::Raycast(world, p + Vector3{0, 10, 0}, Vector3::down(), 20.0f).has_value();
    };
    EXPECT_TRUE(ground(c.insideNode)) << c.from;
    EXPECT_FALSE(ground(c.outsideNode)) << c.from;
    const auto& vertices = road.GetComponent<engine::MeshFilter>()->mesh->vertices;
    float reach = 0.0f;  // half the stretch's length as the crow flies, at most
    for (const Vector3& v : vertices)
      reach = std::max(reach, Vector3::Distance(v, vertices.front()));
    EXPECT_LT(reach, 60.0f) << c.from;
    world.DestroyImmediate(road);
  }
}

TEST_F(CityWorld, RoadWithoutARouteSaysSoAndBuildsNothing) {
  auto& road = world.CreateObject("Road");
  road.AddComponent<RoadBuilder>();
  EXPECT_TRUE(log.Contains("no route set"));
  EXPECT_EQ(road.GetComponent<engine::MeshFilter>(), nullptr);
}

TEST_F(CityWorld, GroundTakesItsHeightsAndFlattensMissingSamples) {
  auto& ground = world.CreateObject("Ground");
  ground.transform().set_position({-20, 1, -20});
  auto& builder = ground.AddComponent<GroundBuilder>();
  builder.columns = 3;
  builder.rows = 3;
  builder.cellSize = 20.0f;
  builder.heights = {0, 0, 0, 0, 6, 0, 0, 0};  // one short
  builder.material = Named("grass");
  log.Clear();
  builder.OnCreate();
  EXPECT_TRUE(log.Contains("8 heights for a 3 x 3 grid"));
  world.Step(0.02f);
  auto hit = engine::Physics::Raycast(world, {0, 50, 0}, Vector3::down(), 100.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, 7.0f, 1e-3f);
  EXPECT_EQ(ground.GetComponent<engine::MeshFilter>()->mesh->subMeshes[0].size(), 2u * 2u * 2u * 3u);
}

TEST_F(CityWorld, SceneryMergesByMaterialAndCollidesOnlyWithSolidPieces) {
  auto& block = world.CreateObject("Block");
  auto& batch = block.AddComponent<SceneryBatch>();
  batch.materials = {Named("facade"), Named("leaves")};
  SceneryPiece house;
  house.size = {10, 10, 10};
  house.position = {0, 5, 0};
  SceneryPiece crown;
  crown.shape = "sphere";
  crown.material = 1;
  crown.solid = false;
  crown.position = {30, 5, 0};
  crown.size = {6, 6, 6};
  SceneryPiece roof = house;
  roof.shape = "prism";
  roof.position = {0, 11, 0};
  roof.size = {10, 2, 10};
  batch.pieces = {house, crown, roof};
  batch.Rebuild();
  auto mesh = block.GetComponent<engine::MeshFilter>()->mesh;
  ASSERT_EQ(mesh->subMeshCount(), 2u);
  EXPECT_EQ(mesh->subMeshes[0].size(), 36u + 18u);  // box and prism share the facade
  EXPECT_FALSE(mesh->subMeshes[1].empty());
  world.Step(0.02f);
  EXPECT_TRUE(engine::Physics::Raycast(world, {0, 50, 0}, Vector3::down(), 100.0f).has_value());
  EXPECT_FALSE(engine::Physics::Raycast(world, {30, 50, 0}, Vector3::down(), 100.0f).has_value());

  SceneryPiece odd;
  odd.shape = "teapot";
  odd.material = 7;
  batch.pieces = {odd, odd};
  log.Clear();
  batch.Rebuild();
  EXPECT_EQ(log.CountContaining("names material 7 of 2"), 1);
  EXPECT_EQ(log.CountContaining("unknown scenery shape 'teapot'"), 2);
}

TEST_F(CityWorld, BatchesOfTheSamePiecesWithoutAColliderShareOneMesh) {
  SceneryPiece head;
  head.shape = "sphere";
  head.solid = false;
  auto makeFigure = [&](const char* name, bool collide, SceneryPiece piece) -> std::shared_ptr<engine::Mesh> {
    auto& batch = world.CreateObject(name).AddComponent<SceneryBatch>();
    batch.materials = {Named("skin")};
    batch.isStatic = false;
    batch.collide = collide;
    batch.pieces = {piece};
    batch.Rebuild();
    return batch.GetComponent<engine::MeshFilter>()->mesh;
  };
  const auto first = makeFigure("Figure1", false, head);
  EXPECT_EQ(makeFigure("Figure2", false, head), first);
  EXPECT_EQ(makeFigure("Figure3", true, head), first);  // nothing solid: no collider either way
  SceneryPiece bigger = head;
  bigger.size = {2, 2, 2};
  EXPECT_NE(makeFigure("Figure4", false, bigger), first);
  // A batch with a collider keeps a mesh of its own, built with its collision triangles.
  SceneryPiece solidHead = head;
  solidHead.solid = true;
  EXPECT_NE(makeFigure("Figure5", true, solidHead), makeFigure("Figure6", true, solidHead));
}

TEST_F(CityWorld, BusBodyHasBodyGlassTrimAndLightsInSlotsOfTheirOwn) {
  auto& bus = world.CreateObject("Body");
  auto& body = bus.AddComponent<BusBodyBuilder>();
  body.bodyMaterial = Named("body");
  body.glassMaterial = Named("glass");
  body.trimMaterial = Named("trim");
  body.lightMaterial = Named("light");
  body.tailLightMaterial = Named("tail");
  body.OnCreate();
  auto mesh = bus.GetComponent<engine::MeshFilter>()->mesh;
  ASSERT_EQ(mesh->subMeshCount(), 5u);
  for (const auto& sub : mesh->subMeshes) EXPECT_FALSE(sub.empty());
  EXPECT_FALSE(bus.GetComponent<engine::MeshRenderer>()->isStatic);
  EXPECT_EQ(bus.GetComponent<engine::MeshCollider>(), nullptr);
  // The livery spans the body once: u along the bus, v sill to roof.
  for (std::uint32_t i : mesh->subMeshes[0]) {
    EXPECT_GE(mesh->uv[i].x, -1e-4f);
    EXPECT_LE(mesh->uv[i].x, 1.0f + 1e-4f);
  }
  const auto& b = mesh->bounds();
  EXPECT_NEAR(b.size().z, body.length + 0.36f, 0.1f);
  EXPECT_NEAR(b.max().y, body.groundClearance + body.height, 1e-3f);
}

}  // namespace
