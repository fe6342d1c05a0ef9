#pragma once
// Members that scripts reach as static:Type.member: engine clocks and settings, and game
// statics ("GameManager.isLevelFailed"). The table holds only functions of the world, so it is
// static data like the reflection tables; the state they read lives in the World. Each library's
// register function registers its members, beside their systems:
//
//   engine::StaticMembers::RegisterSystemField("GameManager.levelCash", &GameState::levelCash);
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/Value.h"

namespace engine {

class World;

class StaticMembers {
 public:
  using Getter = std::function<Value(World&)>;
  // False when the value does not fit the member.
  using Setter = std::function<bool(World&, const Value&)>;
  // The values a setter takes, for the message when it refuses one ("0 to 5").
  using Accepts = std::function<std::string(World&)>;

  struct Entry {
    std::string name;  // "Type.member"; a namespace is written with dots ("Kestrel.RaceManager.x")
    Getter get;
    Setter set;  // empty for read-only members
    Accepts accepts;
  };

  // Registers (or replaces) a member; always true.
  static bool Register(std::string name, Getter get, Setter set = {}, Accepts accepts = {});
  // A member that is a bool, int, float or string field of a world system, readable and writable.
  template <typename System, typename Field>
  static bool RegisterSystemField(std::string name, Field System::*field);
  // By full name, or by the name without namespace when only one member has it.
  static const Entry* Find(std::string_view name);
  static std::vector<std::string> Names();
};

template <typename System, typename Field>
bool StaticMembers::RegisterSystemField(std::string name, Field System::*field) {
  return Register(
      std::move(name), [field](World& world) { return Value(world.System<System>().*field); },
      [field](World& world, const Value& value) {
        std::optional<Field> converted;
        if constexpr (std::is_same_v<Field, bool>) converted = value.AsBool();
        else if constexpr (std::is_same_v<Field, int>) converted = value.AsInt();
        else if constexpr (std::is_same_v<Field, float>) converted = value.AsFloat();
        else converted = value.AsString();
        if (converted) world.System<System>().*field = *converted;
        return converted.has_value();
      });
}

}  // namespace engine
