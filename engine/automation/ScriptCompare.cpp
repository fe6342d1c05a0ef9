/*
 * Decides whether an actual script value stands in a given relation to an expected one. Compare
 * sends the ordering operators to Ordered, which is given only two numbers or two strings, and
 * sends ==, != and ~ to one recursive equality test, Same. An operator that does not fit the kinds
 * comes back as an error text with holds left false, so a caller must look at the error before
 * reading false as a failed comparison.
 */
#include "engine/automation/ScriptCompare.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace engine {
namespace {

bool IsOrdering(CompareOp op) {
  return op == CompareOp::Less || op == CompareOp::LessEqual || op == CompareOp::Greater ||
         op == CompareOp::GreaterEqual;
}

template <class T>
bool Ordered(const T& a, CompareOp op, const T& b) {
  switch (op) {
    case CompareOp::Less:
      return a < b;
    case CompareOp::LessEqual:
      return a <= b;
    case CompareOp::Greater:
      return a > b;
    case CompareOp::GreaterEqual:
      return a >= b;
    default:
      return false;
  }
}

// Vector4, Quaternion and Color all flatten to four floats, so Same can find values of these
// different types equal; nullopt marks a value that has no components.
std::optional<std::vector<float>> Components(const ScriptValue& v) {
  if (auto* a = v.as<Vector2>()) return std::vector<float>{a->x, a->y};
  if (auto* a = v.as<Vector3>()) return std::vector<float>{a->x, a->y, a->z};
  if (auto* a = v.as<Vector4>()) return std::vector<float>{a->x, a->y, a->z, a->w};
  if (auto* a = v.as<Quaternion>()) return std::vector<float>{a->x, a->y, a->z, a->w};
  if (auto* a = v.as<Color>()) return std::vector<float>{a->r, a->g, a->b, a->a};
  return std::nullopt;
}

// Whether two values are the same; `approx` makes every number compare with About.
bool Same(const ScriptValue& a, const ScriptValue& b, bool approx) {
  if (a.isNumber() && b.isNumber()) return approx ? About(a.number(), b.number()) : a.number() == b.number();
  auto ca = Components(a), cb = Components(b);
  if (ca && cb) {
    if (ca->size() != cb->size()) return false;
    for (std::size_t i = 0; i < ca->size(); ++i)
      if (approx ? !About((*ca)[i], (*cb)[i]) : (*ca)[i] != (*cb)[i]) return false;
    return true;
  }
  // The index tells which alternative the variant holds. Past this block both sides hold the same
  // one, which lets the code below dereference b.as<>() unchecked.
  if (a.value.index() != b.value.index()) {
    // A reference compares with a path; a null reference with null.
    auto refText = [](const ScriptValue& v) -> std::optional<std::string> {
      if (v.is<ScriptNull>()) return "null";
      if (auto* r = v.as<ScriptObjectRef>()) return r->path;
      return std::nullopt;
    };
    auto ra = refText(a), rb = refText(b);
    return ra && rb && *ra == *rb;
  }
  if (auto* e = a.as<ScriptEnum>()) return e->name == b.as<ScriptEnum>()->name;
  if (auto* r = a.as<ScriptObjectRef>()) return r->path == b.as<ScriptObjectRef>()->path;
  if (auto* l = a.as<ScriptList>()) {
    const auto& other = b.as<ScriptList>()->items;
    if (l->items.size() != other.size()) return false;
    for (std::size_t i = 0; i < other.size(); ++i)
      if (!Same(l->items[i], other[i], approx)) return false;
    return true;
  }
  if (auto* r = a.as<ScriptRecord>()) {
    const auto& other = b.as<ScriptRecord>()->fields;
    if (r->fields.size() != other.size()) return false;
    // Fields are matched by position, so the same names and values in another order count as
    // different.
    for (std::size_t i = 0; i < other.size(); ++i)
      if (r->fields[i].first != other[i].first || !Same(r->fields[i].second, other[i].second, approx))
        return false;
    return true;
  }
  return Print(a) == Print(b);
}

}  // namespace

std::optional<CompareOp> CompareOpFromText(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, CompareOp>, 7> ops = {{
      {"==", CompareOp::Equal},
      {"!=", CompareOp::NotEqual},
      {"<", CompareOp::Less},
      {"<=", CompareOp::LessEqual},
      {">", CompareOp::Greater},
      {">=", CompareOp::GreaterEqual},
      {"~", CompareOp::About},
  }};
  for (const auto& [name, op] : ops)
    if (name == text) return op;
  return std::nullopt;
}

const char* CompareOpText(CompareOp op) {
  switch (op) {
    case CompareOp::Equal:
      return "==";
    case CompareOp::NotEqual:
      return "!=";
    case CompareOp::Less:
      return "<";
    case CompareOp::LessEqual:
      return "<=";
    case CompareOp::Greater:
      return ">";
    case CompareOp::GreaterEqual:
      return ">=";
    case CompareOp::About:
      return "~";
  }
  return "?";
}

bool About(double a, double b) {
  if (a == b) return true;
  // An infinite operand would make the tolerance infinite too, and any finite number would then
  // pass as close to it; equal infinities have already returned above.
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  // 1000 and 1000.9 hold, as 0.9 is within 1e-3 * 1000.9 = 1.0009; 0 and 0.002 do not, as the
  // floor of 1.0 allows only 0.001.
  return std::fabs(a - b) <= 1e-3 * std::max({std::fabs(a), std::fabs(b), 1.0});
}

CompareResult Compare(const ScriptValue& actual, CompareOp op, const ScriptValue& expected) {
  CompareResult result;
  if (IsOrdering(op)) {
    if (actual.isNumber() && expected.isNumber()) {
      result.holds = Ordered(actual.number(), op, expected.number());
    } else if (actual.is<std::string>() && expected.is<std::string>()) {
      // Strings order character by character, not by numeric value: "10" is less than "9".
      result.holds = Ordered(*actual.as<std::string>(), op, *expected.as<std::string>());
    } else {
      result.error = fmt::format("'{}' does not apply to a {}", CompareOpText(op), KindName(actual));
    }
    return result;
  }
  // Only the actual value is checked here; an expected value of another kind goes on to Same and
  // simply compares unequal.
  if (op == CompareOp::About && !actual.isNumber() && !Components(actual)) {
    result.error = fmt::format("'~' does not apply to a {}", KindName(actual));
    return result;
  }
  bool same = Same(actual, expected, op == CompareOp::About);
  result.holds = op == CompareOp::NotEqual ? !same : same;
  return result;
}

}  // namespace engine
