#include <algorithm>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderBackend.h"

namespace engine {
namespace {

using testing::RenderTest;

TEST(Frustum, BoxesInsideTouchingAndOutside) {
  const Matrix4x4 vp = Matrix4x4::Perspective(60, 1, 1, 100) * Matrix4x4::identity();
  const Frustum f = Frustum::FromMatrix(vp);
  struct Case {
    Bounds box;
    bool visible;
  } cases[] = {
      {{{0, 0, 10}, {1, 1, 1}}, true},              // straight ahead
      {{{0, 0, -10}, {1, 1, 1}}, false},            // behind
      {{{0, 0, 150}, {1, 1, 1}}, false},            // past the far plane
      {{{0, 0, 100.5f}, {1, 1, 1}}, true},          // straddles the far plane
      {{{-30, 0, 10}, {1, 1, 1}}, false},           // far to the left
      {{{-6.5f, 0, 10}, {1, 1, 1}}, true},          // pokes in at the left edge (edge at x = -5.77)
      {{{0, 0, 0.5f}, {0.2f, 0.2f, 0.2f}}, false},  // between the eye and the near plane
  };
  for (const Case& c : cases)
    EXPECT_EQ(f.Intersects(c.box), c.visible) << c.box.center.x << ", " << c.box.center.z;
}

TEST_F(RenderTest, OnlyRenderersInTheViewAndMaskAreVisible) {
  AddCamera("Camera", {0, 0, -10});
  MeshRenderer& ahead = AddBox("Ahead", {0, 0, 5});
  MeshRenderer& behind = AddBox("Behind", {0, 0, -20});
  MeshRenderer& masked = AddBox("Masked", {1, 0, 5});
  masked.gameObject().set_layer(5);
  Camera::main(world);
  world.FindObjectOfType<Camera>()->cullingMask = ~(1 << 5);
  Frame();
  EXPECT_TRUE(ahead.isVisible());
  EXPECT_FALSE(behind.isVisible());
  EXPECT_FALSE(masked.isVisible());
  EXPECT_EQ(renderer.stats().visible, 1);

  ahead.set_enabled(false);
  Frame();
  EXPECT_FALSE(ahead.isVisible());
  EXPECT_EQ(renderer.stats().visible, 0);
}

TEST_F(RenderTest, LayerCullDistancesDropFarRenderersAndScaleWithTheLodBias) {
  constexpr int kDetail = 11;
  Camera& camera = AddCamera("Camera", {0, 0, 0});
  camera.layerCullDistances.assign(kDetail + 1, 0.0f);
  camera.layerCullDistances[kDetail] = 100.0f;
  MeshRenderer& nearTree = AddBox("NearTree", {0, 0, 90});
  MeshRenderer& farTree = AddBox("FarTree", {0, 0, 120});
  MeshRenderer& farHouse = AddBox("FarHouse", {2, 0, 120});  // on a layer without a distance
  nearTree.gameObject().set_layer(kDetail);
  farTree.gameObject().set_layer(kDetail);
  // Measured to the nearest point of the bounds (a unit box reaches 0.5 towards the camera).
  struct Case {
    float lodBias;
    bool nearSeen, farSeen;
  } cases[] = {{1.0f, true, false}, {1.3f, true, true}, {0.5f, false, false}};
  for (const Case& c : cases) {
    QualitySettings quality = QualitySettings::Level(3);
    quality.lodBias = c.lodBias;
    renderer.SetQuality(quality);
    Frame();
    EXPECT_EQ(nearTree.isVisible(), c.nearSeen) << "lodBias " << c.lodBias;
    EXPECT_EQ(farTree.isVisible(), c.farSeen) << "lodBias " << c.lodBias;
    EXPECT_TRUE(farHouse.isVisible()) << "lodBias " << c.lodBias;
  }
}

TEST(Bounds, SquaredDistanceToTheNearestPoint) {
  const Bounds box{{0, 0, 0}, {1, 2, 3}};
  struct Case {
    Vector3 point;
    float expected;
  } cases[] = {{{0, 0, 0}, 0.0f}, {{1, 2, 3}, 0.0f}, {{4, 0, 0}, 9.0f}, {{0, -6, 0}, 16.0f}, {{4, 6, 3}, 25.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(box.SqrDistance(c.point), c.expected) << c.point.x << c.point.y;
}

// Counts the render hook per camera and can render a second camera from inside it, as a
// planar reflection does.
class WillRenderProbe : public Behaviour {
 public:
  int calls = 0;
  Camera* nested = nullptr;
  std::vector<Camera*> seen;
  void OnWillRenderObject() override {
    ++calls;
    Camera* outer = Camera::current(world());
    seen.push_back(outer);
    if (nested && outer != nested) {
      nested->Render();
      EXPECT_EQ(Camera::current(world()), outer);  // restored after the nested render
    }
  }
};

TEST_F(RenderTest, WillRenderHookRunsPerCameraAndMayRenderAnotherCamera) {
  Camera& main = AddCamera("Main", {0, 0, -10});
  Camera& mirror = AddCamera("Mirror", {0, 0, -10});
  mirror.set_enabled(false);  // renders only on request
  MeshRenderer& surface = AddBox("Surface", {0, 0, 5});
  auto& probe = surface.gameObject().AddComponent<WillRenderProbe>();
  probe.nested = &mirror;
  Frame();
  ASSERT_EQ(probe.calls, 2);
  EXPECT_EQ(probe.seen[0], &main);
  EXPECT_EQ(probe.seen[1], &mirror);
  EXPECT_EQ(renderer.stats().cameras, 2);
  EXPECT_EQ(Camera::current(world), nullptr);

  probe.set_enabled(false);
  Frame();
  EXPECT_EQ(probe.calls, 2);
}

// How many vertices of the batches carry a colour.
std::size_t VerticesColoured(const StaticBatcher& batcher, const Color& color) {
  std::size_t n = 0;
  for (const auto& batch : batcher.batches())
    for (const Color& c : batch.mesh->colors) n += c == color ? 1 : 0;
  return n;
}

TEST_F(RenderTest, StaticRenderersMergeIntoBatchesAndRebuildWhenMoved) {
  AddCamera("Camera", {0, 2, -20});
  auto red = std::make_shared<Material>("Standard", Color::red());
  auto blue = std::make_shared<Material>("Standard", Color::blue());
  auto brick = std::make_shared<Material>("Standard");
  brick->mainTexture = std::make_shared<Texture>();
  for (int i = 0; i < 6; ++i) AddBox("Red", {static_cast<float>(i) * 2, 0, 0}, red, true);
  MeshRenderer& moved = AddBox("Blue", {0, 0, 4}, blue, true);
  AddBox("Wall", {4, 0, 4}, brick, true);
  AddBox("Moving", {0, 0, 8}, red, false);
  Frame();
  // Plain colours share one batch, their colour in the vertices; the textured wall has its own.
  EXPECT_EQ(renderer.stats().staticBatches, 2);
  EXPECT_EQ(renderer.stats().visible, 3);  // two batches and the one moving box
  const std::size_t boxVertices = box->vertices.size();
  EXPECT_EQ(VerticesColoured(renderer.batcher(), Color::red()), 6 * boxVertices);
  EXPECT_EQ(VerticesColoured(renderer.batcher(), Color::blue()), boxVertices);

  // Moving a static box (which scenery should not do) is picked up rather than drawn stale.
  moved.transform().set_position({0, 0, -100});
  Frame();
  float nearest = 0.0f;
  for (const auto& batch : renderer.batcher().batches()) nearest = std::min(nearest, batch.bounds.min().z);
  EXPECT_NEAR(nearest, -100.5f, 1e-3f);

  // So is a merged material that changes colour.
  blue->color = Color::green();
  Frame();
  EXPECT_EQ(VerticesColoured(renderer.batcher(), Color::blue()), 0u);
  EXPECT_EQ(VerticesColoured(renderer.batcher(), Color::green()), boxVertices);

  // A transparent material on a slot that draws nothing does not keep the rest from merging.
  auto glass = std::make_shared<Material>("Transparent/Diffuse", Color{1, 1, 1, 0.4f});
  MeshRenderer& shelter = AddBox("Shelter", {6, 0, 4}, nullptr, true);
  auto frameOnly = std::make_shared<Mesh>(*box);
  frameOnly->subMeshes = {box->triangles(), {}};
  shelter.GetComponent<MeshFilter>()->mesh = frameOnly;
  shelter.materials = {red, glass};
  Frame();
  EXPECT_EQ(VerticesColoured(renderer.batcher(), Color::red()), 7 * boxVertices);

  // A reflective surface needs its render hook per camera, so it is never merged.
  MeshRenderer& surface = AddBox("Surface", {2, 0, 4}, red, true);
  surface.gameObject().AddComponent<WillRenderProbe>();
  Frame();
  EXPECT_EQ(surface.gameObject().GetComponent<WillRenderProbe>()->calls, 1);
}

// Keeps the opaque draws of each view in the order they were handed over.
class OrderBackend final : public RenderBackend {
 public:
  explicit OrderBackend(std::vector<DrawItem>& drawn) : drawn_(drawn) {}
  bool drawsPixels() const override { return true; }
  void RenderView(const ViewData&, const LightData&, const Environment&, std::span<const DrawItem> opaque,
                  std::span<const DrawItem>) override {
    drawn_.assign(opaque.begin(), opaque.end());
  }

 private:
  std::vector<DrawItem>& drawn_;
};

TEST_F(RenderTest, OpaqueDrawsPutMovingMeshesFirstThenStaticBatchesNearestFirst) {
  std::vector<DrawItem> drawn;
  renderer.UseBackend(std::make_unique<OrderBackend>(drawn));
  AddCamera("Camera", {0, 2, -20});
  // Textured materials batch apart, and cells 128 m deep part the far boxes from the near ones,
  // so the view gets batches of two materials in both near and far cells.
  auto brick = std::make_shared<Material>("Standard");
  brick->mainTexture = std::make_shared<Texture>();
  auto stone = std::make_shared<Material>("Standard");
  stone->mainTexture = std::make_shared<Texture>();
  for (const float z : {300.0f, 10.0f}) AddBox("Brick", {0, 0, z}, brick, true);
  AddBox("Stone", {0, 0, 150.0f}, stone, true);
  AddBox("Bus", {2, 0, 5}, stone, false);
  Frame();

  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_FALSE(drawn[0].frontToBack);  // the moving box
  // A batch draws with a material of its own that keeps the texture.
  const Texture* order[] = {brick->mainTexture.get(), stone->mainTexture.get(), brick->mainTexture.get()};
  for (std::size_t i = 1; i < drawn.size(); ++i) {
    EXPECT_TRUE(drawn[i].frontToBack);
    EXPECT_EQ(drawn[i].material->mainTexture.get(), order[i - 1]) << "draw " << i;
    if (i > 1) {
      EXPECT_LT(drawn[i - 1].depth, drawn[i].depth) << "draw " << i;
    }
  }
}

TEST_F(RenderTest, LargeStaticMeshesAreCutIntoCellsWithOnlyTheVerticesTheyUse) {
  AddCamera("Camera", {0, 2, -20});
  // A 512 m ground of 64 x 64 quads, and a house whose walls and roof are two sub-meshes.
  SceneObject& ground = world.CreateObject("Ground");
  ground.AddComponent<MeshFilter>().mesh = MeshPrimitives::Plane({512, 512}, 64);
  auto& groundRenderer = ground.AddComponent<MeshRenderer>();
  groundRenderer.materials = {std::make_shared<Material>("Standard", Color::green())};
  groundRenderer.isStatic = true;

  auto house = std::make_shared<Mesh>(*box);
  const auto faces = house->triangles();
  house->subMeshes = {std::vector<std::uint32_t>(faces.begin(), faces.begin() + 30),
                      std::vector<std::uint32_t>(faces.begin() + 30, faces.end())};
  MeshRenderer& houseRenderer = AddBox("House", {3, 0, 3}, nullptr, true);
  houseRenderer.GetComponent<MeshFilter>()->mesh = house;
  houseRenderer.materials = {std::make_shared<Material>("Standard", Color::white()),
                             std::make_shared<Material>("Standard", Color::red())};
  Frame();

  const auto& batches = renderer.batcher().batches();
  std::size_t vertices = 0;
  for (const auto& batch : batches) {
    vertices += batch.mesh->vertices.size();
    // Cut along cell lines: no piece is much wider than a cell.
    EXPECT_LE(batch.bounds.size().x, StaticBatcher::kCellSize + 1.0f);
    EXPECT_LE(batch.bounds.size().z, StaticBatcher::kCellSize + 1.0f);
  }
  EXPECT_EQ(batches.size(), 16u);  // 4 x 4 cells of ground, the house merged into one of them
  const std::size_t groundVertices = 65u * 65u;
  // Each piece copies what its triangles use: the ground's cell borders twice, the house once.
  EXPECT_EQ(vertices, groundVertices + 2u * 3u * 65u + 9u + box->vertices.size());
  // The view sees only the cells in front of the camera.
  EXPECT_LT(renderer.stats().visible, 16);
}

TEST_F(RenderTest, HeadlessScreenshotFailsWithAnError) {
  LogCapture log;
  Frame();
  EXPECT_FALSE(renderer.Screenshot("/tmp/never.png"));
  EXPECT_TRUE(log.Contains("needs a window"));
}

}  // namespace
}  // namespace engine
