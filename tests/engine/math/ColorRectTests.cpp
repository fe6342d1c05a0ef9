/*
 * Checks hex parsing and printing, color blending and gamma conversion, and the edge rules of
 * rectangles; the tests share no state.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {
namespace {

TEST(ColorHex, ParsesSixAndEightDigitForms) {
  EXPECT_EQ(Color::FromHex("#FF0000"), Color::red());
  // The leading # is optional and either letter case parses. The last pair, 0x80, is 128, so alpha
  // becomes 128 / 255.
  EXPECT_EQ(Color::FromHex("00ff0080"), (Color{0, 1, 0, 128.0f / 255.0f}));
  EXPECT_EQ(Color::ToHex(*Color::FromHex("#12AbCd")), "#12ABCDFF");
  // "FF 000" has the right length of six, so only a check of the characters themselves can reject
  // it.
  for (const char* bad : {"", "#", "#FFF", "#GG0000", "#FF00000", "#FF0000FF00", "FF 000"}) {
    EXPECT_FALSE(Color::FromHex(bad).has_value()) << bad;
  }
}

TEST(ColorMath, LerpClampsAndGammaRoundTrips) {
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2), Color::white());
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(Color::white() * Color::red(), Color::red());
  const Color c{0.2f, 0.5f, 0.9f, 0.4f};
  const Color back = c.linear().gamma();
  EXPECT_NEAR(back.r, c.r, 1e-5);
  EXPECT_NEAR(back.b, c.b, 1e-5);
  EXPECT_EQ(back.a, c.a);
  EXPECT_NEAR(Color::gray().linear().r, 0.2140f, 1e-3);
}

TEST(RectGeometry, ContainsIncludesMinEdgesOnly) {
  const Rect r{10, 20, 30, 40};
  EXPECT_EQ(r.xMax(), 40);
  EXPECT_EQ(r.yMax(), 60);
  EXPECT_EQ(r.center(), (Vector2{25, 40}));
  EXPECT_TRUE(r.Contains({10, 20}));
  EXPECT_TRUE(r.Contains({39.9f, 59.9f}));
  EXPECT_FALSE(r.Contains({40, 30}));
  EXPECT_FALSE(r.Contains({20, 60}));
  EXPECT_FALSE(r.Contains({9.9f, 30}));
  // A negative size spans the other way.
  EXPECT_TRUE((Rect{10, 10, -5, -5}).Contains({7, 7}));
  // r spans x 10 to 40 and y 20 to 60, so this box shares the corner from (35, 55) to (40, 60).
  // The next one merely touches x = 40, which does not count as overlap.
  EXPECT_TRUE(r.Overlaps(Rect::MinMaxRect(35, 55, 50, 70)));
  EXPECT_FALSE(r.Overlaps(Rect::MinMaxRect(40, 20, 50, 30)));
}

}  // namespace
}  // namespace engine
