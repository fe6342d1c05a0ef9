#include "engine/math/TextFormat.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr int kSignificantDigits = 15;
constexpr int kMaxDecimals = 99;

// A non-negative decimal number: digits with the decimal point after the first pointPosition of
// them (pointPosition may be negative or beyond the digits: the gaps are zeros).
struct DecimalText {
  std::string digits;
  int pointPosition = 0;
};

DecimalText ToSignificantDigits(double magnitude) {
  // "d.dddddddddddddde+XX": 15 significant digits and an exponent.
  const std::string scientific = fmt::format("{:.{}e}", magnitude, kSignificantDigits - 1);
  const std::size_t e = scientific.find('e');
  DecimalText text;
  for (std::size_t i = 0; i < e; ++i) {
    if (scientific[i] != '.') text.digits.push_back(scientific[i]);
  }
  text.pointPosition = std::atoi(scientific.c_str() + e + 1) + 1;
  return text;
}

// Rounds half away from zero so that no digit is left after `decimals` fraction digits.
void RoundToDecimals(DecimalText& text, int decimals) {
  const long long keep = static_cast<long long>(text.pointPosition) + decimals;
  if (keep >= static_cast<long long>(text.digits.size())) return;
  if (keep < 0) {
    text.digits.clear();
    return;
  }
  const bool roundUp = text.digits[static_cast<std::size_t>(keep)] >= '5';
  text.digits.resize(static_cast<std::size_t>(keep));
  if (!roundUp) return;
  for (auto it = text.digits.rbegin(); it != text.digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  // Carried past the first digit: 9.99 -> 10.0. (Built anew: g++ 12 warns falsely on insert.)
  std::string carried(1, '1');
  carried += text.digits;
  text.digits = std::move(carried);
  ++text.pointPosition;
}

char DigitAt(const DecimalText& text, long long index) {
  if (index < 0 || index >= static_cast<long long>(text.digits.size())) return '0';
  return text.digits[static_cast<std::size_t>(index)];
}

std::string GroupThousands(const std::string& integerDigits) {
  std::string grouped;
  const std::size_t count = integerDigits.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(integerDigits[i]);
  }
  return grouped;
}

std::string FormatDecimal(double value, int decimals, bool groupThousands) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  decimals = Mathf::Clamp(decimals, 0, kMaxDecimals);

  DecimalText text = ToSignificantDigits(std::abs(value));
  RoundToDecimals(text, decimals);

  std::string integerPart;
  for (long long i = 0; i < text.pointPosition; ++i) integerPart.push_back(DigitAt(text, i));
  if (integerPart.empty()) integerPart.push_back('0');  // not `= "0"`: g++ 12 warns falsely on it

  std::string result;
  const bool isZero = text.digits.find_first_not_of('0') == std::string::npos;
  if (value < 0 && !isZero) result.push_back('-');
  result += groupThousands ? GroupThousands(integerPart) : integerPart;
  if (decimals > 0) {
    result.push_back('.');
    for (int i = 0; i < decimals; ++i) result.push_back(DigitAt(text, text.pointPosition + i));
  }
  return result;
}

}  // namespace

std::string FormatN0(double value) { return FormatDecimal(value, 0, true); }

std::string FormatN(double value, int decimals) { return FormatDecimal(value, decimals, true); }

std::string FormatFixed(double value, int decimals) {
  return FormatDecimal(value, decimals, false);
}

std::string FormatMinDigits(long long value, int minDigits) {
  // Through unsigned so that the most negative value has a magnitude too.
  const unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
  return fmt::format("{}{:0{}}", value < 0 ? "-" : "", magnitude, Mathf::Clamp(minDigits, 1, 64));
}

std::string FormatTwoDigits(long long value) { return FormatMinDigits(value, 2); }

std::string ShortestFloat(float value) { return fmt::format("{}", value); }

long RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = Mathf::Round(value);
  constexpr auto kMin = static_cast<double>(std::numeric_limits<long>::min());
  // 2^63 exactly: the largest long is not representable as a double.
  constexpr double kLimit = -kMin;
  if (rounded <= kMin) return std::numeric_limits<long>::min();
  if (rounded >= kLimit) return std::numeric_limits<long>::max();
  return static_cast<long>(rounded);
}

}  // namespace engine
