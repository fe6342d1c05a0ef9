#pragma once
// The parts of a script TARGET:
//   PATH:Type.member[.member...]   PATH is /Root/Child, tag:NAME or type:TYPE
//   static:Type.member
//   pref:KEY
// Members may carry list indices: racerRanks[0].raceCompletion.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct MemberStep {
  std::string name;
  std::vector<long long> indices;  // [0][2] after the name
};

struct TargetPath {
  enum class Kind { Object, Static, Pref };
  enum class ObjectBy { Path, Tag, Type };

  Kind kind = Kind::Object;
  ObjectBy objectBy = ObjectBy::Path;
  std::string object;               // the path, tag or type name
  std::vector<MemberStep> members;  // after the ':' (the first ones may spell a dotted type name)
  std::string name;                 // static member name or pref key

  // The members as written: "RaceManager.racerRanks[0].lap".
  std::string MemberText() const;
  // "the object /Canvas/Play" / "the first object tagged Player" / ... for messages.
  std::string DescribeObject() const;
};

// Empty with an error for a malformed target ("tag:" with no name, an unclosed index, ...).
std::optional<TargetPath> ParseTargetPath(std::string_view text, std::string& error);

}  // namespace engine
