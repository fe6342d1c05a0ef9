#pragma once
// Reading and writing members by path, as automation scripts and UI bindings name them:
// "racingUI.countdown.text" follows a nested record, then a reference into the referenced
// component; "racerRanks[0].raceCompletion" indexes a list. On a scene object, a segment that is
// not one of its own members ("name", "active", ...) names one of its components by type.
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/Value.h"

namespace engine {

class Component;
class SceneObject;
class Object;
class TypeInfo;

struct MemberAccess {
  bool ok = false;
  Value value;        // the value read (reads only)
  std::string error;  // why it failed: "no member 'speed' on Kestrel::RaceManager"
};

MemberAccess GetMember(Object& target, std::string_view path);
MemberAccess SetMember(Object& target, std::string_view path, const Value& value);

// The first component on the object whose registered type is, or derives from, the named type
// ("Text", "RaceManager", "Kestrel.SoundManager"); null when there is none.
Component* FindComponentByTypeName(const SceneObject& object, std::string_view typeName);

}  // namespace engine
