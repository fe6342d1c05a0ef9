/*
 * Converts script values to text and back. Print picks the format by the kind a value holds and
 * calls itself for the items of lists and records. For the way back, ParseLike reads text as the
 * kind of a sample value, and ParseLoose works the kind out from the spelling alone; both rest on
 * the same small readers for numbers, tuples and quoted strings. The functions keep no state
 * between calls, and the readers report bad text through their return value, not by throwing.
 */
#include "engine/automation/ScriptValue.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

// The result is a view into the caller's buffer and lives no longer than that. The casts are
// needed because isspace is undefined for negative char values, which bytes outside ASCII can be.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// With no precision given, fmt writes the shortest digits that read back as the same float, so
// 0.1f prints as 0.1 and not as 0.100000001.
std::string PrintFloat(float f) {
  return fmt::format("{}", f);
}

// Use out only when this returns true: for 1.5x it is set to 1.5 before the leftover x makes the
// result false.
bool ReadFloat(std::string_view text, float& out) {
  text = Trim(text);
  // from_chars does not accept a leading plus, so it is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used up and the number must fit, so 1e99 is refused as out of range for
  // a float.
  return ec == std::errc() && end == text.data() + text.size();
}

// Follows the same rules as ReadFloat. A fraction such as 1.5 stops at the dot and fails, and so
// does a number too large for int; callers rely on that to try a float next.
bool ReadInt(std::string_view text, int& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// "(1, 2, 3)" -> {1, 2, 3}; the parentheses may be left out.
std::optional<std::vector<float>> ReadTuple(std::string_view text) {
  text = Trim(text);
  // Only a complete pair is removed. With a single parenthesis left in place, the number beside it
  // fails to read.
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
  std::vector<float> parts;
  while (true) {
    auto comma = text.find(',');
    float f = 0;
    // For the last piece comma is npos, and substr then takes all the rest. Each piece must hold a
    // number, so (), (1,,2) and (1, 2,) give nullopt, and a result has at least one entry.
    // Checking the count is left to the callers.
    if (!ReadFloat(text.substr(0, comma), f)) return std::nullopt;
    parts.push_back(f);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return parts;
}

// Splits "a, (1, 2), "x, y"" at its top-level commas.
std::vector<std::string_view> SplitTopLevel(std::string_view text) {
  std::vector<std::string_view> parts;
  // One counter serves all three bracket kinds, so it tracks nesting but not whether the kinds
  // match. In the example above, the comma in (1, 2) is met at depth 1 and skipped, which leaves
  // three parts.
  int depth = 0;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      // Skips the escaped character, so that \" does not end the string and expose the commas
      // after it.
      if (c == '\\')
        ++i;
      else if (c == '"')
        quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      --depth;
    } else if (c == ',' && depth == 0) {
      // The parts are views into the caller's text, which must outlive them.
      parts.push_back(Trim(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  auto last = Trim(text.substr(start));
  // Blank text gives no parts, which lets [] be an empty list. After a comma the last part is kept
  // even when empty, so "1," gives two parts.
  if (!last.empty() || !parts.empty()) parts.push_back(last);
  return parts;
}

// Vec must take N floats in braces, in the order in which they are written in the text. The error
// pointer may be null, in which case the message is not built.
template <class Vec, std::size_t N>
std::optional<ScriptValue> ReadVector(std::string_view text, std::string* error, const char* kind) {
  auto parts = ReadTuple(text);
  if (!parts || parts->size() != N) {
    if (error) *error = fmt::format("'{}' is not a {} (expected {} numbers in parentheses)", text, kind, N);
    return std::nullopt;
  }
  const auto& p = *parts;
  // The untaken branches are discarded at compile time; without that, the four-number initializer
  // would also have to compile for Vector2. Any N other than 2 or 3 lands in the last branch.
  if constexpr (N == 2)
    return ScriptValue(Vec{p[0], p[1]});
  else if constexpr (N == 3)
    return ScriptValue(Vec{p[0], p[1], p[2]});
  else
    return ScriptValue(Vec{p[0], p[1], p[2], p[3]});
}

// Has an overload for each kind of value, as std::visit needs. Strings are quoted while enum names
// and object paths stay bare, so the string "null" can be told from a null.
struct Printer {
  std::string operator()(const ScriptNull&) const { return "null"; }
  std::string operator()(bool b) const { return b ? "true" : "false"; }
  std::string operator()(int i) const { return fmt::format("{}", i); }
  std::string operator()(float f) const { return PrintFloat(f); }
  std::string operator()(const std::string& s) const { return Quote(s); }
  std::string operator()(const ScriptEnum& e) const { return e.name; }
  std::string operator()(const Vector2& v) const {
    return fmt::format("({}, {})", PrintFloat(v.x), PrintFloat(v.y));
  }
  std::string operator()(const Vector3& v) const {
    return fmt::format("({}, {}, {})", PrintFloat(v.x), PrintFloat(v.y), PrintFloat(v.z));
  }
  std::string operator()(const Vector4& v) const {
    return fmt::format("({}, {}, {}, {})", PrintFloat(v.x), PrintFloat(v.y), PrintFloat(v.z),
                       PrintFloat(v.w));
  }
  std::string operator()(const Quaternion& q) const {
    return fmt::format("({}, {}, {}, {})", PrintFloat(q.x), PrintFloat(q.y), PrintFloat(q.z),
                       PrintFloat(q.w));
  }
  std::string operator()(const Color& c) const {
    return fmt::format("({}, {}, {}, {})", PrintFloat(c.r), PrintFloat(c.g), PrintFloat(c.b),
                       PrintFloat(c.a));
  }
  std::string operator()(const ScriptObjectRef& r) const { return r.path; }
  std::string operator()(const ScriptList& l) const {
    std::string text = "[";
    // The separator goes before each item except the first, so an empty list prints as [] and two
    // items as [1, 2]. Nested lists and records work through the call back to Print.
    for (std::size_t i = 0; i < l.items.size(); ++i) text += (i ? ", " : "") + Print(l.items[i]);
    return text + "]";
  }
  // Prints like {x: 1, y: 2}. This form is for reading only: ParseLike refuses to build a record
  // from text.
  std::string operator()(const ScriptRecord& r) const {
    std::string text = "{";
    for (std::size_t i = 0; i < r.fields.size(); ++i)
      text += (i ? ", " : "") + r.fields[i].first + ": " + Print(r.fields[i].second);
    return text + "}";
  }
};

}  // namespace

std::string Print(const ScriptValue& value) {
  return std::visit(Printer{}, value.value);
}

// The table is indexed by the position of the held alternative, so its order must match the
// variant's. A kind added to or moved in the variant needs the same change here.
std::string KindName(const ScriptValue& value) {
  static const char* const names[] = {"null",  "bool",      "int",     "float",   "string",
                                      "enum",  "Vector2",   "Vector3", "Vector4", "Quaternion",
                                      "Color", "reference", "list",    "record"};
  return names[value.value.index()];
}

// The inverse of Unquote: passing the result there gives the same text back. Line breaks become
// escapes, so a printed string stays on one line, and other bytes pass through unchanged.
std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

// Returns nullopt when the text is not exactly one quoted string, which callers use to fall back
// to the bare text. An empty pair of quotes is valid and gives an empty string, while a lone quote
// is too short.
std::optional<std::string> Unquote(std::string_view text) {
  text = Trim(text);
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
  std::string out;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    char c = text[i];
    if (c == '"') return std::nullopt;  // an unescaped quote inside: two strings, not one
    if (c != '\\') {
      out += c;
      continue;
    }
    // Here the backslash stands right before the final quote and escapes it, so the string is
    // never closed. For the four characters "a\" the backslash is at 2, and 2 + 2 reaches the
    // size.
    if (i + 2 >= text.size()) return std::nullopt;
    char e = text[++i];
    switch (e) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      // Any other escaped character stands for itself, which covers both \" and \\.
      default:
        out += e;
    }
  }
  return out;
}

// The sample supplies the kind, the names of an enum and the kinds of list items; its value is not
// used otherwise. The result can differ in kind: an int sample may give a float, and a reference
// may give null. The error pointer may be null.
std::optional<ScriptValue> ParseLike(const ScriptValue& like, std::string_view rawText, std::string* error) {
  std::string_view text = Trim(rawText);
  auto fail = [&](std::string message) -> std::optional<ScriptValue> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  return std::visit(
      [&](const auto& current) -> std::optional<ScriptValue> {
        using T = std::decay_t<decltype(current)>;
        if constexpr (std::is_same_v<T, bool>) {
          if (text == "true") return ScriptValue(true);
          if (text == "false") return ScriptValue(false);
          return fail(fmt::format("'{}' is not a bool (true or false)", text));
        } else if constexpr (std::is_same_v<T, int>) {
          int i = 0;
          // Int is tried first so that 7 stays an int. Both 1.5 and 3000000000, which does not fit
          // a 32-bit int, come back as floats.
          if (ReadInt(text, i)) return ScriptValue(i);
          // An int compared with a fractional number compares as a number.
          float f = 0;
          if (ReadFloat(text, f)) return ScriptValue(f);
          return fail(fmt::format("'{}' is not an int", text));
        } else if constexpr (std::is_same_v<T, float>) {
          float f = 0;
          if (ReadFloat(text, f)) return ScriptValue(f);
          return fail(fmt::format("'{}' is not a float", text));
        } else if constexpr (std::is_same_v<T, std::string>) {
          // This kind accepts any text: quotes are needed only for escapes or for blanks at the
          // ends.
          if (auto s = Unquote(text)) return ScriptValue(*s);
          return ScriptValue(std::string(text));
        } else if constexpr (std::is_same_v<T, ScriptEnum>) {
          std::string name = Unquote(text).value_or(std::string(text));
          if (auto dot = name.rfind('.'); dot != std::string::npos)
            name = name.substr(dot + 1);  // "Mode.Race"
          // Names are tried before numbers. The list of names is copied into the result, so the
          // new value can itself serve as a sample later.
          for (const auto& [valueName, number] : current.names)
            if (valueName == name) return ScriptValue(ScriptEnum{valueName, number, current.names});
          int number = 0;
          // A number counts only if the enum lists it; when several names share it, the first one
          // listed is taken.
          if (ReadInt(name, number))
            for (const auto& [valueName, n] : current.names)
              if (n == number) return ScriptValue(ScriptEnum{valueName, n, current.names});
          std::string known;
          for (const auto& entry : current.names) known += (known.empty() ? "" : ", ") + entry.first;
          return fail(fmt::format("'{}' is not a value of the enum (values: {})", text, known));
        } else if constexpr (std::is_same_v<T, Vector2>) {
          return ReadVector<Vector2, 2>(text, error, "Vector2");
        } else if constexpr (std::is_same_v<T, Vector3>) {
          return ReadVector<Vector3, 3>(text, error, "Vector3");
        } else if constexpr (std::is_same_v<T, Vector4>) {
          return ReadVector<Vector4, 4>(text, error, "Vector4");
        } else if constexpr (std::is_same_v<T, Quaternion>) {
          return ReadVector<Quaternion, 4>(text, error, "Quaternion");
        } else if constexpr (std::is_same_v<T, Color>) {
          // ReadVector wants one exact count, but a color may leave out its alpha, which then
          // becomes 1: (1, 0, 0) reads as (1, 0, 0, 1).
          auto parts = ReadTuple(text);
          if (parts && parts->size() == 3)
            return ScriptValue(Color{(*parts)[0], (*parts)[1], (*parts)[2], 1.0f});
          if (parts && parts->size() == 4)
            return ScriptValue(Color{(*parts)[0], (*parts)[1], (*parts)[2], (*parts)[3]});
          return fail(fmt::format("'{}' is not a Color (expected (r, g, b[, a]))", text));
        } else if constexpr (std::is_same_v<T, ScriptObjectRef> || std::is_same_v<T, ScriptNull>) {
          // A null sample says nothing about the kind wanted, so it is treated like a reference.
          // The text is stored as a path without checking here that it leads to an object.
          if (text == "null") return ScriptValue(ScriptNull{});
          return ScriptValue(ScriptObjectRef{Unquote(text).value_or(std::string(text))});
        } else if constexpr (std::is_same_v<T, ScriptList>) {
          if (text.size() < 2 || text.front() != '[' || text.back() != ']')
            return fail(fmt::format("'{}' is not a list (expected [a, b, ...])", text));
          ScriptList list;
          auto parts = SplitTopLevel(text.substr(1, text.size() - 2));
          // Items past the end of the current list follow its last one: with [1, 2] as the sample
          // and [3, 4, 5] as the text, the third item uses index min(2, 1) = 1.
          for (std::size_t i = 0; i < parts.size(); ++i) {
            // Items follow the kind of the existing items; a new list's items read loosely.
            std::optional<ScriptValue> item =
                current.items.empty()
                    ? std::optional<ScriptValue>(ParseLoose(parts[i]))
                    : ParseLike(current.items[std::min(i, current.items.size() - 1)], parts[i], error);
            // One bad item rejects the whole list. The nested ParseLike call has already filled in
            // the message.
            if (!item) return std::nullopt;
            list.items.push_back(std::move(*item));
          }
          return ScriptValue(std::move(list));
        } else {
          return fail(
              fmt::format("a {} cannot be written from text; set its fields one by one", KindName(like)));
        }
      },
      like.value);
}

// Does not fail, because whatever fits no other form becomes a string. The order of the tests
// decides the kind: int must come before float, which would accept 3 as well.
ScriptValue ParseLoose(std::string_view rawText) {
  std::string_view text = Trim(rawText);
  if (text == "true") return true;
  if (text == "false") return false;
  if (text == "null") return ScriptNull{};
  int i = 0;
  if (ReadInt(text, i)) return i;
  float f = 0;
  if (ReadFloat(text, f)) return f;
  // Quotes force a string: "3" with its quotes fails both number readers and arrives here.
  if (auto s = Unquote(text)) return *s;
  // ReadTuple would do without the parentheses, but here they are required, so that a bare 1, 2
  // stays text.
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    if (auto parts = ReadTuple(text)) {
      const auto& p = *parts;
      if (p.size() == 2) return Vector2{p[0], p[1]};
      if (p.size() == 3) return Vector3{p[0], p[1], p[2]};
      // Four numbers become a Vector4, since nothing in the text marks a color or a quaternion.
      // Other counts, such as (1), fall through and stay strings.
      if (p.size() == 4) return Vector4{p[0], p[1], p[2], p[3]};
    }
  }
  return std::string(text);
}

}  // namespace engine
