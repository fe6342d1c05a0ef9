// The 3D view drawn at half the window's size and stretched over it: four solid quadrants show
// whether the image lands upright, keeps its colours, is filtered at the seams (not blocky) and
// holds its own colour at the window's rim instead of wrapping to the far side.
#include <gtest/gtest.h>

#include <vector>

#include "WindowFixture.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

class Upscale : public testing::WindowTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(kWidth, kHeight)) return;
    QualitySettings quality = QualitySettings::Level(3);
    quality.renderScale = 0.5f;  // hardware GL scales as a software rasteriser does
    quality.msaaSamples = 0;
    renderer.SetQuality(quality);
  }

  void AddQuadrant(const char* name, Rect rect, Color color) {
    auto& camera = world.CreateObject(name).AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = color;
    camera.rect = rect;
  }

  // Channel c of the pixel x columns from the left and y rows from the top.
  int At(int x, int y, int c) const {
    return frame[(static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)) *
                     4 +
                 static_cast<std::size_t>(c)];
  }

  static constexpr int kWidth = 128;
  static constexpr int kHeight = 72;
  std::vector<std::uint8_t> frame;
  int width = 0, height = 0;
};

TEST_F(Upscale, HalfSizeViewIsStretchedUprightAndFiltered) {
  // Viewports count from the bottom left: red top left, green top right, blue bottom left.
  AddQuadrant("Red", {0.0f, 0.5f, 0.5f, 0.5f}, {1, 0, 0, 1});
  AddQuadrant("Green", {0.5f, 0.5f, 0.5f, 0.5f}, {0, 1, 0, 1});
  AddQuadrant("Blue", {0.0f, 0.0f, 0.5f, 0.5f}, {0, 0, 1, 1});
  AddQuadrant("Black", {0.5f, 0.0f, 0.5f, 0.5f}, {0, 0, 0, 1});
  for (int i = 0; i < 3; ++i) world.Step(1.0f / 60.0f);
  ASSERT_TRUE(renderer.ReadLastFrame(frame, width, height));
  ASSERT_EQ(width, kWidth);
  ASSERT_EQ(height, kHeight);

  struct Probe {
    int x, y;
    int r, g, b;
    const char* where;
  };
  // The 64x36 view meets the 128x72 window at half-texel offsets: window column 63 reads a
  // quarter of the green texel beside the seam, column 62 none of it.
  const Probe probes[] = {
      {20, 10, 255, 0, 0, "inside the red quadrant"},
      {100, 10, 0, 255, 0, "inside the green quadrant"},
      {20, 60, 0, 0, 255, "inside the blue quadrant"},
      {100, 60, 0, 0, 0, "inside the black quadrant"},
      {0, 10, 255, 0, 0, "the left rim (no wrap to the green side)"},
      {127, 10, 0, 255, 0, "the right rim (no wrap to the red side)"},
      {62, 10, 255, 0, 0, "two columns left of the seam"},
      {63, 10, 191, 64, 0, "just left of the seam: three quarters red, a quarter green"},
      {64, 10, 64, 191, 0, "just right of the seam: a quarter red, three quarters green"},
      {20, 35, 191, 0, 64, "just above the middle: three quarters red, a quarter blue"},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.where);
    EXPECT_NEAR(At(p.x, p.y, 0), p.r, 4);
    EXPECT_NEAR(At(p.x, p.y, 1), p.g, 4);
    EXPECT_NEAR(At(p.x, p.y, 2), p.b, 4);
  }
}

}  // namespace
}  // namespace engine
