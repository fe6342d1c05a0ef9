#pragma once
// Members that scripts reach as static:Type.member: engine clocks and settings, and game
// statics ("GameManager.isLevelFailed"). The table holds only functions of the world, so it is
// static data like the reflection tables; the state they read lives in the World.
//
//   static const bool registered = engine::StaticMembers::Register(
//       "GameManager.levelCash",
//       [](engine::World& w) { return engine::Value(w.System<GameState>().levelCash); },
//       [](engine::World& w, const engine::Value& v) {
//         auto cash = v.AsInt();
//         if (cash) w.System<GameState>().levelCash = *cash;
//         return cash.has_value();
//       });
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Value.h"

namespace engine {

class World;

class StaticMembers {
 public:
  using Getter = std::function<Value(World&)>;
  // False when the value does not fit the member.
  using Setter = std::function<bool(World&, const Value&)>;

  struct Entry {
    std::string name;  // "Type.member"; a namespace is written with dots ("Kestrel.RaceManager.x")
    Getter get;
    Setter set;  // empty for read-only members
  };

  // Registers (or replaces) a member. Returns true so that it can initialise a static.
  static bool Register(std::string name, Getter get, Setter set = {});
  // By full name, or by the name without namespace when only one member has it.
  static const Entry* Find(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace engine
