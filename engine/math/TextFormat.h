#pragma once
// Invariant-culture number text, as the game's UI shows it (',' groups thousands, '.' is the
// decimal point). Fixed-point formats work like .NET's on a double: the value is first taken to
// 15 significant digits, then rounded half away from zero on that decimal text. So 0.005 gives
// "0.01" and 2.675 gives "2.68", although both doubles sit slightly below their decimal literal.
// A result that rounds to zero never carries a minus sign ("-0.001" with 2 decimals is "0.00").
#include <string>

namespace engine {

/// "N0": thousands separators, no decimals. 12345.6 -> "12,346", -1234567 -> "-1,234,567".
std::string FormatN0(double value);
/// "N<decimals>": thousands separators and a fixed number of decimals. 1234.5 (N2) -> "1,234.50".
std::string FormatN(double value, int decimals);
/// "0.00"-style fixed decimals, no separators. (3.14159, 2) -> "3.14", (2.0, 2) -> "2.00".
std::string FormatFixed(double value, int decimals);
/// "{0:00}": at least two digits, the sign in front. 5 -> "05", 123 -> "123", -5 -> "-05".
std::string FormatTwoDigits(long long value);
/// At least minDigits digits, zero-padded after the sign ("{0:000}" is minDigits 3).
std::string FormatMinDigits(long long value, int minDigits);
/// A float's shortest text that reads back as the same float: 0.1f -> "0.1", 3.0f -> "3".
std::string ShortestFloat(float value);
/// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4); NaN gives 0 and values beyond the
/// range of long are clamped to it.
long RoundHalfEven(double value);

}  // namespace engine
