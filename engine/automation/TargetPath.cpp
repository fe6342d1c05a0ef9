/*
 * Splits a script target into a TargetPath by text alone, without looking at any world. The prefix
 * picks the kind: static and pref targets keep the remainder as one name, while an object target
 * is cut at its member colon and the part after it becomes a list of steps. A failure writes a
 * message to the error string and returns empty, so a half-filled target never leaves
 * ParseTargetPath.
 */
#include "engine/automation/TargetPath.h"

#include <fmt/format.h>

#include <charconv>

namespace engine {
namespace {

// The ':' between the object and its members: the last single colon (a C++ "::" in a type name
// is not one).
std::size_t MemberColon(std::string_view text) {
  // Scans from the end. In "/Root:Kestrel::RaceManager.lap" it meets the pair at 14 and 13 first,
  // skips both, and returns 5.
  for (std::size_t i = text.size(); i-- > 0;) {
    if (text[i] != ':') continue;
    bool doubled = (i > 0 && text[i - 1] == ':') || (i + 1 < text.size() && text[i + 1] == ':');
    if (!doubled) return i;
    // Steps over the pair's first colon too; the loop's own decrement then moves to the character
    // before it.
    if (i > 0 && text[i - 1] == ':') --i;
  }
  return std::string_view::npos;
}

// Each round reads one name, its indices, and then the dot that must precede another step:
// "ranks[0].lap" gives {ranks, [0]} and {lap}. Steps read before a failure stay in the vector, so
// the caller must drop it.
bool ParseMembers(std::string_view text, std::vector<MemberStep>& steps, std::string& error) {
  std::size_t i = 0;
  while (i <= text.size()) {
    MemberStep step;
    // A C++ namespace separator stays inside the name; a dot separates steps.
    while (i < text.size() && text[i] != '.' && text[i] != '[') {
      if (text[i] == ':' && i + 1 < text.size() && text[i + 1] == ':') {
        step.name += "::";
        i += 2;
        continue;
      }
      step.name += text[i++];
    }
    if (step.name.empty()) {
      error = fmt::format("'{}' has an empty member name", text);
      return false;
    }
    while (i < text.size() && text[i] == '[') {
      auto close = text.find(']', i);
      if (close == std::string_view::npos) {
        error = fmt::format("'{}' has an unclosed '['", text);
        return false;
      }
      std::string_view number = text.substr(i + 1, close - i - 1);
      long long index = 0;
      auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
      // The whole text between the brackets must be a number: "1x", an empty pair and a value too
      // large for long long are refused. A minus sign passes, so range checks belong to whoever
      // applies the index.
      if (ec != std::errc() || end != number.data() + number.size() || number.empty()) {
        error = fmt::format("'[{}]' is not a list index", number);
        return false;
      }
      step.indices.push_back(index);
      i = close + 1;
    }
    steps.push_back(std::move(step));
    if (i >= text.size()) break;
    if (text[i] != '.') {
      error = fmt::format("unexpected '{}' in '{}'", text[i], text);
      return false;
    }
    ++i;
    // Without this check "a." would go round again and be reported as an empty member name.
    if (i == text.size()) {
      error = fmt::format("'{}' ends with '.'", text);
      return false;
    }
  }
  return true;
}

}  // namespace

std::string TargetPath::MemberText() const {
  std::string text;
  for (const auto& step : members) {
    if (!text.empty()) text += '.';
    text += step.name;
    for (long long index : step.indices) text += fmt::format("[{}]", index);
  }
  return text;
}

std::string TargetPath::DescribeObject() const {
  // The phrases have no article because they complete sentences such as "there is no active object
  // tagged 'Player'".
  switch (objectBy) {
    case ObjectBy::Path:
      return fmt::format("object '{}'", object);
    case ObjectBy::Tag:
      return fmt::format("active object tagged '{}'", object);
    case ObjectBy::Type:
      return fmt::format("active object with a '{}'", object);
  }
  return object;
}

std::optional<TargetPath> ParseTargetPath(std::string_view text, std::string& error) {
  TargetPath target;
  if (text.starts_with("static:") || text.starts_with("pref:")) {
    const bool isStatic = text.starts_with("static:");
    target.kind = isStatic ? TargetPath::Kind::Static : TargetPath::Kind::Pref;
    target.name = std::string(text.substr(isStatic ? 7 : 5));
    if (target.name.empty()) {
      error = fmt::format("'{}' names no {}", text, isStatic ? "member" : "preference key");
      return std::nullopt;
    }
    return target;
  }

  std::string_view rest = text;
  if (rest.starts_with("tag:")) {
    target.objectBy = TargetPath::ObjectBy::Tag;
    rest.remove_prefix(4);
  } else if (rest.starts_with("type:")) {
    target.objectBy = TargetPath::ObjectBy::Type;
    rest.remove_prefix(5);
  }
  std::size_t colon = MemberColon(rest);
  // No colon means the target is the object alone; members then stay empty, which is not an error
  // here.
  std::string_view object = colon == std::string_view::npos ? rest : rest.substr(0, colon);
  target.object = std::string(object);
  if (target.object.empty()) {
    error = fmt::format("'{}' names no object", text);
    return std::nullopt;
  }
  if (target.objectBy == TargetPath::ObjectBy::Path && !target.object.starts_with("/")) {
    error = fmt::format(
        "'{}' is not a target (PATH:Type.member with PATH /Root/Child, tag:NAME or "
        "type:TYPE; static:Type.member; pref:KEY)",
        text);
    return std::nullopt;
  }
  if (colon != std::string_view::npos) {
    std::string_view members = rest.substr(colon + 1);
    if (members.empty()) {
      error = fmt::format("'{}' names no member after ':'", text);
      return std::nullopt;
    }
    if (!ParseMembers(members, target.members, error)) return std::nullopt;
  }
  return target;
}

}  // namespace engine
