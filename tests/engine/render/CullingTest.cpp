#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Frustum.h"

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

TEST_F(RenderTest, StaticRenderersMergeIntoBatchesAndRebuildWhenMoved) {
  AddCamera("Camera", {0, 2, -20});
  auto red = std::make_shared<Material>("Standard", Color::red());
  auto blue = std::make_shared<Material>("Standard", Color::blue());
  for (int i = 0; i < 6; ++i) AddBox("Red", {static_cast<float>(i) * 2, 0, 0}, red, true);
  MeshRenderer& moved = AddBox("Blue", {0, 0, 4}, blue, true);
  AddBox("Moving", {0, 0, 8}, red, false);
  Frame();
  EXPECT_EQ(renderer.stats().staticBatches, 2);
  EXPECT_EQ(renderer.stats().visible, 3);  // two batches and the one moving box

  // Moving a static box (which scenery should not do) is picked up rather than drawn stale.
  moved.transform().set_position({0, 0, -100});
  Frame();
  EXPECT_EQ(renderer.stats().visible, 2);

  // A reflective surface needs its render hook per camera, so it is never merged.
  MeshRenderer& surface = AddBox("Surface", {2, 0, 4}, red, true);
  surface.gameObject().AddComponent<WillRenderProbe>();
  Frame();
  EXPECT_EQ(surface.gameObject().GetComponent<WillRenderProbe>()->calls, 1);
}

TEST_F(RenderTest, HeadlessScreenshotFailsWithAnError) {
  LogCapture log;
  Frame();
  EXPECT_FALSE(renderer.Screenshot("/tmp/never.png"));
  EXPECT_TRUE(log.Contains("needs a window"));
}

}  // namespace
}  // namespace engine
