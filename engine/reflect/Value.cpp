/*
 * Holds one reflected value of a fixed set of kinds and converts it to and from script text and
 * call arguments. Parse tries the strictest readings first and ends with a plain string, so it
 * accepts any input. The As... methods convert only where the meaning is kept and otherwise return
 * nothing. Printing, naming and comparing all depend on the alternatives of Storage, so a new kind
 * there has to be handled in each of them.
 */
#include "engine/reflect/Value.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/EnumInfo.h"

namespace engine {
namespace {

// fmt's default format gives the shortest text that reads back as the same float, so 0.1f prints
// as 0.1.
std::string Number(float v) {
  return fmt::format("{}", v);
}

// isspace is undefined for negative char values, hence the casts to unsigned char.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// The number must use up the whole text: "12" gives 12, while "12px" and "1.5" give nothing. So
// does a number outside the int range, which lets Parse read "3000000000" as a float. from_chars
// takes no leading plus sign.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Unlike ParseInt, this accepts fractions, exponents such as "1e3", and the words "inf" and "nan".
std::optional<float> ParseFloat(std::string_view text) {
  if (text.empty()) return std::nullopt;
  float value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A component prints the path of its scene object, so two components on one object give the same
// text.
std::string ObjectPath(const Object* object) {
  if (!object) return "null";
  if (const auto* o = dynamic_cast<const SceneObject*>(object)) return o->Path();
  if (const auto* c = dynamic_cast<const Component*>(object)) return c->gameObject().Path();
  return "null";
}

}  // namespace

std::optional<bool> Value::AsBool() const {
  if (const bool* b = get_if<bool>()) return *b;
  return std::nullopt;
}

std::optional<int> WholeFloatToInt(float value) {
  // 2^31 is exactly a float; every float below it in magnitude converts without overflow.
  constexpr float kLimit = 2147483648.0f;
  // The range test is written as a negation so that NaN, which fails every comparison, is refused
  // as well. The lower limit itself is a valid int and passes; the upper one is one too large. 3.0
  // gives 3, and 3.5 fails because its floor is 3.
  if (!(value >= -kLimit && value < kLimit) || std::floor(value) != value) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<int> Value::AsInt() const {
  if (const int* i = get_if<int>()) return *i;
  if (const float* f = get_if<float>()) return WholeFloatToInt(*f);
  return std::nullopt;
}

std::optional<float> Value::AsFloat() const {
  if (const float* f = get_if<float>()) return *f;
  // Large ints can lose precision here: 16777217 becomes 16777216.
  if (const int* i = get_if<int>()) return static_cast<float>(*i);
  return std::nullopt;
}

std::optional<std::string> Value::AsString() const {
  if (const std::string* s = get_if<std::string>()) return *s;
  return std::nullopt;
}

Object* Value::AsObject() const {
  if (const auto* r = get_if<Ref<Object>>()) return r->get();
  return nullptr;
}

std::string Value::ToString() const {
  struct Printer {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return Number(f); }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(const Vector2& v) const { return "(" + Number(v.x) + ", " + Number(v.y) + ")"; }
    std::string operator()(const Vector3& v) const {
      return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")";
    }
    std::string operator()(const Vector4& v) const {
      return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ", " + Number(v.w) + ")";
    }
    // Quaternions and colors print like a Vector4, so Parse reads that text back as a Vector4 and
    // the original kind is lost.
    std::string operator()(const Quaternion& v) const {
      return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ", " + Number(v.w) + ")";
    }
    std::string operator()(const Color& v) const {
      return "(" + Number(v.r) + ", " + Number(v.g) + ", " + Number(v.b) + ", " + Number(v.a) + ")";
    }
    std::string operator()(const EnumValue& e) const {
      // An enum value without type information prints as its number.
      return e.type ? e.type->ToString(e.value) : std::to_string(e.value);
    }
    std::string operator()(const Ref<Object>& r) const { return ObjectPath(r.get()); }
  };
  return std::visit(Printer{}, data_);
}

// The case numbers are positions in Storage, so reordering or inserting alternatives there means
// renumbering here. The default covers the last one, Ref<Object>.
std::string Value::KindName() const {
  switch (data_.index()) {
    case 0:
      return "nothing";
    case 1:
      return "a bool";
    case 2:
      return "an int";
    case 3:
      return "a float";
    case 4:
      return "a string";
    case 5:
      return "a Vector2";
    case 6:
      return "a Vector3";
    case 7:
      return "a Vector4";
    case 8:
      return "a Quaternion";
    case 9:
      return "a Color";
    case 10:
      return "an enum value";
    default:
      return "a reference";
  }
}

Value Value::Parse(std::string_view raw) {
  std::string_view text = Trim(raw);
  if (text == "true") return Value(true);
  if (text == "false") return Value(false);
  if (text == "null" || text.empty()) return Value();
  // The length test keeps a lone quote character from counting as both the opening and the closing
  // quote.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    std::string out;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
      // A backslash starts an escape only if another character stands before the closing quote, so
      // a final one is kept as it is. \n and \t become newline and tab; any other escaped
      // character stands for itself, which covers \" and \\.
      if (text[i] == '\\' && i + 2 < text.size()) {
        char next = text[++i];
        out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
      } else {
        out += text[i];
      }
    }
    return Value(std::move(out));
  }
  // Integers go first because ParseFloat would also accept "12"; "12.0" fails here and becomes a
  // float.
  if (auto i = ParseInt(text)) return Value(*i);
  if (auto f = ParseFloat(text)) return Value(*f);
  // Splits at commas: "(1, 2, 3)" gives three parts and a Vector3. An empty or non-numeric part,
  // or a count other than two to four, drops through to the string below, so "(1, x)" stays text.
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    std::vector<float> parts;
    std::string_view inner = text.substr(1, text.size() - 2);
    bool ok = true;
    while (ok) {
      auto comma = inner.find(',');
      auto part = Trim(inner.substr(0, comma));
      auto number = ParseFloat(part);
      if (!number)
        ok = false;
      else
        parts.push_back(*number);
      if (comma == std::string_view::npos) break;
      inner.remove_prefix(comma + 1);
    }
    if (ok && parts.size() == 2) return Value(Vector2{parts[0], parts[1]});
    if (ok && parts.size() == 3) return Value(Vector3{parts[0], parts[1], parts[2]});
    if (ok && parts.size() == 4) return Value(Vector4{parts[0], parts[1], parts[2], parts[3]});
  }
  return Value(std::string(text));
}

// Enum values travel as text, so FromCallArg brings them back as strings. Vectors, quaternions,
// colors and the empty value all become an empty argument.
CallArg Value::ToCallArg() const {
  if (const bool* b = get_if<bool>()) return CallArg(*b);
  if (const int* i = get_if<int>()) return CallArg(*i);
  if (const float* f = get_if<float>()) return CallArg(*f);
  if (const std::string* s = get_if<std::string>()) return CallArg(*s);
  if (const auto* r = get_if<Ref<Object>>()) return CallArg(*r);
  if (const auto* e = get_if<EnumValue>())
    return CallArg(e->type ? e->type->ToString(e->value) : std::to_string(e->value));
  return CallArg();
}

Value Value::FromCallArg(const CallArg& arg) {
  return std::visit(
      [](const auto& v) -> Value {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
          return Value();
        else
          return Value(v);
      },
      arg.value);
}

bool Value::operator==(const Value& other) const {
  // Kinds are not converted for comparison, so the int 1 and the float 1.0 differ.
  if (data_.index() != other.data_.index()) return false;
  // References compare by the object they resolve to, so two that both resolve to null are equal.
  if (const auto* r = get_if<Ref<Object>>()) return r->get() == std::get<Ref<Object>>(other.data_).get();
  return std::visit(
      [&](const auto& mine) -> bool {
        using T = std::decay_t<decltype(mine)>;
        // std::visit compiles this lambda for every alternative, so the empty value and references
        // need a branch too, although references have already returned above.
        if constexpr (std::is_same_v<T, std::monostate>)
          return true;
        else if constexpr (std::is_same_v<T, Ref<Object>>)
          return false;
        else if constexpr (std::is_same_v<T, Vector2>) {
          const auto& o = std::get<T>(other.data_);
          return mine.x == o.x && mine.y == o.y;
        } else if constexpr (std::is_same_v<T, Vector3>) {
          const auto& o = std::get<T>(other.data_);
          return mine.x == o.x && mine.y == o.y && mine.z == o.z;
        } else if constexpr (std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion>) {
          const auto& o = std::get<T>(other.data_);
          return mine.x == o.x && mine.y == o.y && mine.z == o.z && mine.w == o.w;
        } else if constexpr (std::is_same_v<T, Color>) {
          const auto& o = std::get<T>(other.data_);
          return mine.r == o.r && mine.g == o.g && mine.b == o.b && mine.a == o.a;
        } else {
          // Bools, ints, floats, strings and enum values use their own ==. Floats compare exactly,
          // and NaN does not equal itself.
          return mine == std::get<T>(other.data_);
        }
      },
      data_);
}

}  // namespace engine
