// Outlined text drawn in one pass, in a real (hidden) OpenGL window, against the same text drawn
// as blended copies of itself: small type (a ring of eight copies, with a one-pixel dot), large
// type (the four diagonal copies), a see-through coloured outline, and turned type.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/window/Window.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPainter.h"
#include "tests/support/HiddenWindow.h"

namespace engine {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 120;

struct Case {
  const char* name;
  const char* text;
  float pixels;
  Vector2 offset;
  Color outline;
  float degrees;
};

class OutlineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = busgame_test::OpenHiddenWindow(kWidth, kHeight);
    if (!window->hasGl()) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
  }

  std::vector<std::uint8_t> Draw(const Case& c, bool onePass) {
    painter.set_onePassOutline(onePass);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.45f, 0.55f, 0.7f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    painter.BeginFrame({kWidth, kHeight}, 1.0f / 60.0f, true);
    EXPECT_EQ(painter.outlinesInOnePass(), onePass);
    TextStyle style;
    style.pixelSize = c.pixels;
    style.bold = true;
    style.alignment = 4;  // middle centre
    style.wrap = false;
    style.effect = static_cast<int>(TextEffect::Outline);
    style.effectColor = c.outline;
    style.effectOffset = c.offset;
    const int mark = painter.vertexMark();
    painter.DrawText(c.text, {0, 0, kWidth, kHeight}, style);
    const Vector2 centre{kWidth * 0.5f, kHeight * 0.5f};
    if (c.degrees != 0.0f) painter.Rotate(mark, centre, c.degrees, centre);
    painter.EndFrame();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

  std::unique_ptr<Window> window;
  UiPainter painter;
};

TEST_F(OutlineTest, OnePassShowsTheSamePixelsAsTheCopies) {
  const Case cases[] = {
      {"small type, ring of eight", "BUS \xC2\xB7 42", 18.0f, {1.0f, -1.0f}, Color::black(), 0.0f},
      {"large type, four diagonal copies", "03:56", 44.0f, {2.0f, -2.0f}, Color::black(), 0.0f},
      {"see-through coloured outline", "Lap 1/3", 26.0f, {2.0f, -2.0f}, {0.1f, 0.2f, 0.7f, 0.6f}, 0.0f},
      {"turned type", "Pos 1/4", 30.0f, {2.0f, -2.0f}, Color::black(), 30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> onePass = Draw(c, true);
    const std::vector<std::uint8_t> copies = Draw(c, false);
    int worst = 0, outlined = 0;
    for (std::size_t i = 0; i < onePass.size(); i += 4) {
      for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(onePass[i + k] - copies[i + k]));
      // Darker than the background and not the white text: outline.
      if (copies[i] < 90 && copies[i + 1] < 110) ++outlined;
    }
    EXPECT_LE(worst, 3) << "blending the copies one by one rounds each step; nothing more may differ";
    EXPECT_GT(outlined, 150) << "the reference shows an outline";
  }
}

}  // namespace
}  // namespace engine
