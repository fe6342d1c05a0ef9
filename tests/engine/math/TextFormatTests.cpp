/*
 * Pins the text made from numbers: grouped thousands, fixed decimals, zero padding and shortest
 * floats, plus the half-to-even rounding to integers. Two rounding rules live side by side, since
 * the formatters take halves away from zero while RoundHalfEven takes them to the even neighbor.
 * The tables concentrate on carries, signs of values that round to zero, and inputs outside the
 * integer ranges.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/math/TextFormat.h"

namespace engine {
namespace {

TEST(TextFormatN0, GroupsThousandsAndRoundsHalvesAwayFromZero) {
  // Grouping has to follow rounding, as 999.5 gains a digit and a comma. A value that rounds to
  // zero drops its minus sign, and 1e20 is too large for a 64-bit integer.
  const std::pair<double, const char*> cases[] = {{12345.6, "12,346"},
                                                  {0, "0"},
                                                  {-1234567, "-1,234,567"},
                                                  {999.5, "1,000"},
                                                  {12345.5, "12,346"},
                                                  {2.5, "3"},
                                                  {-2.5, "-3"},
                                                  {0.4, "0"},
                                                  {-0.4, "0"},
                                                  {999, "999"},
                                                  {1000, "1,000"},
                                                  {123456789, "123,456,789"},
                                                  {1e20, "100,000,000,000,000,000,000"},
                                                  {NAN, "NaN"},
                                                  {-INFINITY, "-Infinity"}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(FormatN0(value), expected) << value;
  EXPECT_EQ(FormatN(1234.5, 2), "1,234.50");
  EXPECT_EQ(FormatN(-0.125, 2), "-0.13");
}

TEST(TextFormatFixed, RoundsTheDecimalValueNotTheBinaryOne) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  };
  // 2.675 is stored as slightly less, 2.67499..., so rounding the stored value would give 2.67;
  // the decimal digits as written decide instead. A negative number of decimals acts like 0.
  const Case cases[] = {{3.14159, 2, "3.14"},     {2.0, 2, "2.00"},
                        {0.005, 2, "0.01"},       {2.675, 2, "2.68"},
                        {1.005, 2, "1.01"},       {9.995, 2, "10.00"},
                        {-1.5, 0, "-2"},          {0.0, 1, "0.0"},
                        {-0.001, 2, "0.00"},      {1234567.891, 1, "1234567.9"},
                        {0.000123, 5, "0.00012"}, {42, -3, "42"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
  }
}

TEST(TextFormatDigits, PadsToTwoDigitsAfterTheSign) {
  EXPECT_EQ(FormatTwoDigits(5), "05");
  EXPECT_EQ(FormatTwoDigits(0), "00");
  EXPECT_EQ(FormatTwoDigits(59), "59");
  EXPECT_EQ(FormatTwoDigits(123), "123");
  // The sign is not counted in the width.
  EXPECT_EQ(FormatTwoDigits(-5), "-05");
  EXPECT_EQ(FormatMinDigits(7, 3), "007");
  // LLONG_MIN has no positive counterpart in long long, so simply negating it to get its digits
  // would overflow.
  EXPECT_EQ(FormatMinDigits(LLONG_MIN, 2), "-9223372036854775808");
}

TEST(TextFormatFloat, ShortestRoundTripText) {
  EXPECT_EQ(ShortestFloat(0.1f), "0.1");
  EXPECT_EQ(ShortestFloat(3.0f), "3");
  EXPECT_EQ(ShortestFloat(-2.25f), "-2.25");
  // Eight digits are needed here, since 0.3333333 reads back as a different float.
  EXPECT_EQ(ShortestFloat(1.0f / 3.0f), "0.33333334");
}

TEST(TextFormatRounding, RoundHalfEven) {
  // NaN becomes 0 and values beyond long stop at its limits, where a plain cast would be
  // undefined.
  const std::pair<double, long> cases[] = {
      {2.5, 2},  {3.5, 4},   {-2.5, -2}, {0.5, 0},          {1.5, 2},
      {2.51, 3}, {-7.2, -7}, {NAN, 0},   {1e300, LONG_MAX}, {-1e300, LONG_MIN}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(RoundHalfEven(value), expected) << value;
}

}  // namespace
}  // namespace engine
