// The planar reflection: the mirror camera's view, its oblique near plane, the objects it makes
// and removes, the texture size by quality, and the renderer state it must put back, also when
// the mirror view throws.
#include <gtest/gtest.h>

#include <stdexcept>

#include "camera/Reflection.h"
#include "engine/assets/MeshPrimitives.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace Kestrel {
namespace {

using namespace engine;

// A renderer that throws from its mesh while `armed`: the renderer asks for it while it culls,
// outside any hook's error boundary, so the exception leaves the mirror camera's render.
class ThrowingRenderer : public MeshRenderer {
 public:
  bool armed = false;
  const Mesh* DrawMesh() const override {
    if (armed) throw std::runtime_error("mesh went away");
    return MeshRenderer::DrawMesh();
  }
};

// Records what the renderer looked like while the mirror view was being drawn.
class MirrorProbe : public Behaviour {
 public:
  int mirrorCalls = 0;
  int pixelLightsSeen = -1;
  bool invertedSeen = false;
  Vector3 eyeSeen;
  void OnWillRenderObject() override {
    Renderer& r = world().System<Renderer>();
    if (!r.currentCamera() || !r.currentCamera()->targetTexture) return;
    ++mirrorCalls;
    pixelLightsSeen = r.pixelLightCount();
    invertedSeen = r.invertCulling();
    eyeSeen = r.currentCamera()->transform().position();
  }
};

class ReflectionTest : public ::testing::Test {
 protected:
  ReflectionTest() : renderer(world.System<Renderer>()) { renderer.SetScreenSize(640, 360); }

  Camera& AddCamera(const char* name, Vector3 position, Vector3 euler) {
    SceneObject& o = world.CreateObject(name);
    o.transform().set_position(position);
    o.transform().set_eulerAngles(euler);
    return o.AddComponent<Camera>();
  }
  template <class R = MeshRenderer>
  R& AddBox(const char* name, Vector3 position, std::shared_ptr<Material> material) {
    SceneObject& o = world.CreateObject(name);
    o.transform().set_position(position);
    o.AddComponent<MeshFilter>().mesh = box;
    auto& r = o.AddComponent<R>();
    if (material) r.materials = {material};
    return r;
  }
  // A reflective floor at height y, below a camera looking down at it.
  Reflection& AddWater(float y = 0.0f) {
    auto& floor = AddBox("Water", {0, y, 10}, water);
    floor.gameObject().transform().set_localScale({40, 0.1f, 40});
    return floor.gameObject().AddComponent<Reflection>();
  }
  void Frame() { world.Step(1.0f / 60.0f); }

  World world;
  Renderer& renderer;
  std::shared_ptr<Mesh> box = MeshPrimitives::Box();
  std::shared_ptr<Material> water = std::make_shared<Material>("Reflective");
};

TEST(ReflectionMatrix, MirrorsPointsThroughThePlane) {
  struct Case {
    Vector4 plane;
    Vector3 point, mirrored;
  } cases[] = {
      {{0, 1, 0, 0}, {3, 2, -1}, {3, -2, -1}},       // the ground plane flips height
      {{0, 1, 0, -1}, {0, 3, 0}, {0, -1, 0}},        // y = 1: 2 above lands 2 below
      {{1, 0, 0, 0}, {5, 1, 1}, {-5, 1, 1}},         // a wall
      {{0, 1, 0, -1}, {4, 1, 7}, {4, 1, 7}},         // points on the plane stay
  };
  for (const Case& c : cases) {
    const Vector3 got = Reflection::CalculateReflectionMatrix(c.plane).MultiplyPoint(c.point);
    EXPECT_NEAR(got.x, c.mirrored.x, 1e-5f);
    EXPECT_NEAR(got.y, c.mirrored.y, 1e-5f);
    EXPECT_NEAR(got.z, c.mirrored.z, 1e-5f);
  }
}

TEST_F(ReflectionTest, TheMirrorCameraSeesTheSceneFromBelowTheSurfaceAndClipsWhatLiesUnderIt) {
  Camera& main = AddCamera("Main", {0, 5, -10}, {20, 0, 0});
  Reflection& reflection = AddWater();
  auto& probe = AddBox("Hill", {0, 4, 20}, nullptr).gameObject().AddComponent<MirrorProbe>();
  Frame();
  Camera* mirror = reflection.ReflectionCameraFor(main);
  ASSERT_NE(mirror, nullptr);
  EXPECT_EQ(probe.mirrorCalls, 1);
  EXPECT_NEAR(probe.eyeSeen.y, -4.96f, 1e-3f);  // the mirror plane lies 0.02 m above the surface
  EXPECT_NEAR(probe.eyeSeen.z, -10.0f, 1e-4f);

  // A point above the water seen in the mirror lands where its mirror image would on screen.
  const Vector3 point{2, 3, 15};
  const Vector3 image{2, -2.96f, 15};
  const Vector3 a = mirror->worldToCameraMatrix().MultiplyPoint(point);
  const Vector3 b = main.worldToCameraMatrix().MultiplyPoint(image);
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);

  // The near plane is the water: what is above it stays in the depth range, what is below goes.
  const Matrix4x4 vp = mirror->projectionMatrix() * mirror->worldToCameraMatrix();
  auto ndcZ = [&](const Vector3& p) {
    const Vector4 c = vp * Vector4{p.x, p.y, p.z, 1.0f};
    return c.z / c.w;
  };
  EXPECT_GT(ndcZ({0, 2, 12}), -1.0f);
  EXPECT_LT(ndcZ({0, 2, 12}), 1.0f);
  EXPECT_LT(ndcZ({0, -2, 12}), -1.0f);
}

TEST_F(ReflectionTest, RendererStateIsPutBackAfterTheMirrorViewAndLayerFourIsNeverDrawn) {
  AddCamera("Main", {0, 5, -10}, {20, 0, 0});
  Reflection& reflection = AddWater();
  reflection.m_ReflectLayers = -1;
  auto& probe = AddBox("Hill", {0, 4, 20}, nullptr).gameObject().AddComponent<MirrorProbe>();
  auto& onWaterLayer = AddBox("Buoy", {1, 4, 20}, nullptr).gameObject().AddComponent<MirrorProbe>();
  onWaterLayer.gameObject().set_layer(Reflection::kWaterLayer);
  renderer.set_pixelLightCount(3);
  Frame();
  EXPECT_EQ(probe.mirrorCalls, 1);
  EXPECT_EQ(probe.pixelLightsSeen, 0);
  EXPECT_TRUE(probe.invertedSeen);
  EXPECT_EQ(onWaterLayer.mirrorCalls, 0);
  EXPECT_EQ(renderer.pixelLightCount(), 3);
  EXPECT_FALSE(renderer.invertCulling());
  EXPECT_FALSE(Reflection::insideRendering());

  reflection.m_DisablePixelLights = false;
  Frame();
  EXPECT_EQ(probe.pixelLightsSeen, 3);
}

TEST_F(ReflectionTest, EachCameraGetsItsOwnMirrorCameraAndDisablingRemovesThemAndTheTexture) {
  Camera& main = AddCamera("Main", {0, 5, -10}, {20, 0, 0});
  Camera& second = AddCamera("Second", {3, 6, -12}, {25, 0, 0});
  second.depth = 1;
  Reflection& reflection = AddWater();
  Frame();
  ASSERT_EQ(reflection.reflectionCameraCount(), 2u);
  const auto name = [&](const Camera& c) {
    return "Mirror Refl Camera id" + std::to_string(reflection.id().index) + " for " + std::to_string(c.id().index);
  };
  ASSERT_NE(world.Find(name(main)), nullptr);
  ASSERT_NE(world.Find(name(second)), nullptr);
  EXPECT_FALSE(reflection.ReflectionCameraFor(main)->enabled());
  EXPECT_EQ(renderer.stats().cameras, 4);  // two cameras, each with its mirror
  ASSERT_TRUE(reflection.reflectionTexture());
  EXPECT_EQ(water->GetTexture("_ReflectionTex"), reflection.reflectionTexture());
  EXPECT_EQ(reflection.reflectionTexture()->name, "__MirrorReflection" + std::to_string(reflection.id().index));
  Frame();
  EXPECT_EQ(reflection.reflectionCameraCount(), 2u);  // reused, not made again

  reflection.set_enabled(false);
  EXPECT_EQ(reflection.reflectionCameraCount(), 0u);
  EXPECT_FALSE(reflection.reflectionTexture());
  EXPECT_EQ(world.Find(name(main)), nullptr);
  EXPECT_EQ(world.Find(name(second)), nullptr);
  Frame();
  EXPECT_EQ(renderer.stats().cameras, 2);

  reflection.set_enabled(true);
  Frame();
  EXPECT_EQ(reflection.reflectionCameraCount(), 2u);
}

TEST_F(ReflectionTest, NothingIsMadeWithoutAMaterialOrWithTheRendererOrComponentOff) {
  AddCamera("Main", {0, 5, -10}, {20, 0, 0});
  Reflection& reflection = AddWater();
  auto* floor = reflection.gameObject().GetComponent<MeshRenderer>();
  struct Case {
    const char* what;
    bool material, rendererOn, componentOn;
  } cases[] = {{"no material", false, true, true}, {"renderer off", true, false, true}, {"component off", true, true, false}};
  for (const Case& c : cases) {
    floor->materials = c.material ? std::vector<std::shared_ptr<Material>>{water} : std::vector<std::shared_ptr<Material>>{};
    floor->set_enabled(c.rendererOn);
    reflection.set_enabled(c.componentOn);
    Frame();
    EXPECT_EQ(reflection.reflectionCameraCount(), 0u) << c.what;
    EXPECT_FALSE(reflection.reflectionTexture()) << c.what;
    EXPECT_EQ(renderer.stats().cameras, 1) << c.what;
  }
}

TEST_F(ReflectionTest, QualityPicksTheTextureSizeAndOnlyMaterialsWithTheSlotReceiveIt) {
  AddCamera("Main", {0, 5, -10}, {20, 0, 0});
  Reflection& reflection = AddWater();
  auto plain = std::make_shared<Material>("Standard");
  reflection.gameObject().GetComponent<MeshRenderer>()->materials = {water, plain};
  Frame();
  const auto low = reflection.reflectionTexture();
  ASSERT_TRUE(low);
  EXPECT_EQ(low->width(), 256);
  EXPECT_FALSE(plain->HasProperty("_ReflectionTex"));
  EXPECT_FALSE(plain->GetTexture("_ReflectionTex"));

  reflection.reflectionQuality = ReflectionQuality::High;
  Frame();
  ASSERT_TRUE(reflection.reflectionTexture());
  EXPECT_NE(reflection.reflectionTexture(), low);
  EXPECT_EQ(reflection.reflectionTexture()->width(), 1024);
  EXPECT_EQ(reflection.reflectionTexture()->height(), 1024);
  EXPECT_TRUE(reflection.reflectionTexture()->isPowerOfTwo);
  EXPECT_EQ(water->GetTexture("_ReflectionTex"), reflection.reflectionTexture());
  EXPECT_EQ(reflection.ReflectionCameraFor(*Camera::allCameras(world)[0])->targetTexture,
            reflection.reflectionTexture());

  // A quality level without reflections leaves the surface plain rather than showing a stale mirror.
  QualitySettings medium = QualitySettings::Level(2);
  ASSERT_FALSE(medium.reflections);
  renderer.SetQuality(medium);
  Frame();
  EXPECT_FALSE(water->GetTexture("_ReflectionTex"));
  EXPECT_EQ(renderer.stats().cameras, 1);
}

TEST_F(ReflectionTest, TwoSurfacesEachReflectOncePerCameraAndNeverInsideTheOther) {
  AddCamera("Main", {0, 8, -10}, {25, 0, 0});
  Reflection& lake = AddWater(0.0f);
  auto deckMaterial = std::make_shared<Material>("Reflective");
  auto& deck = AddBox("Deck", {0, 3, 25}, deckMaterial);
  deck.gameObject().transform().set_localScale({10, 0.1f, 10});
  Reflection& wet = deck.gameObject().AddComponent<Reflection>();
  Frame();
  EXPECT_EQ(renderer.stats().cameras, 3);
  EXPECT_EQ(lake.reflectionCameraCount(), 1u);
  EXPECT_EQ(wet.reflectionCameraCount(), 1u);
}

// An exception while the mirror view draws is one logged error; the shared flag and the
// renderer's state go back, so the next frame reflects again.
TEST_F(ReflectionTest, AnExceptionInTheMirrorViewLeavesReflectionsWorkingNextFrame) {
  AddCamera("Main", {0, 5, -10}, {20, 0, 0});
  AddWater();
  auto& hill = AddBox<ThrowingRenderer>("Hill", {0, 4, 20}, nullptr);
  auto& probe = AddBox("Tree", {3, 4, 20}, nullptr).gameObject().AddComponent<MirrorProbe>();
  renderer.set_pixelLightCount(2);
  Frame();
  ASSERT_EQ(probe.mirrorCalls, 1);

  hill.armed = true;
  {
    LogCapture log;
    // Only the mirror view throws: the main camera culls the hill before the water asks for it.
    hill.gameObject().set_layer(9);
    Camera::allCameras(world)[0]->cullingMask = ~(1 << 9);
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
  EXPECT_FALSE(Reflection::insideRendering());
  EXPECT_FALSE(renderer.invertCulling());
  EXPECT_EQ(renderer.pixelLightCount(), 2);
  EXPECT_EQ(renderer.currentCamera(), nullptr);

  hill.armed = false;
  Frame();
  EXPECT_EQ(renderer.stats().cameras, 2);
  EXPECT_GE(probe.mirrorCalls, 2);
}

}  // namespace
}  // namespace Kestrel
