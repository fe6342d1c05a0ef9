/*
 * Publishes four LevelStatics values by name in the engine's static member table, each with a
 * getter and a setter. The accessors take the world as an argument, so a name refers to that
 * world's own value.
 */
#include "bus/LevelStatics.h"

#include "engine/automation/StaticMembers.h"

namespace {

using engine::Value;
using engine::World;

// Writes only when the value converts to an integer; false tells the caller that the target is
// unchanged.
bool SetInt(int& target, const Value& value) {
  auto number = value.AsInt();
  if (number) target = *number;
  return number.has_value();
}

// The constant exists for its initializer, which performs the registrations during static
// initialization without an explicit call.
[[maybe_unused]] const bool registered = [] {
  engine::StaticMembers::Register(
      "LevelsManager.currentLevel", [](World& w) { return Value(LevelStatics::Of(w).currentLevel); },
      [](World& w, const Value& v) { return SetInt(LevelStatics::Of(w).currentLevel, v); });
  engine::StaticMembers::Register(
      "LevelsManager.totalLevels", [](World& w) { return Value(LevelStatics::Of(w).totalLevels); },
      [](World& w, const Value& v) { return SetInt(LevelStatics::Of(w).totalLevels, v); });
  engine::StaticMembers::Register(
      "GameManager.levelCash", [](World& w) { return Value(LevelStatics::Of(w).levelCash); },
      [](World& w, const Value& v) { return SetInt(LevelStatics::Of(w).levelCash, v); });
  engine::StaticMembers::Register(
      "GameManager.isLevelFailed", [](World& w) { return Value(LevelStatics::Of(w).isLevelFailed); },
      [](World& w, const Value& v) {
        auto flag = v.AsBool();
        if (flag) LevelStatics::Of(w).isLevelFailed = *flag;
        return flag.has_value();
      });
  return true;
}();

}  // namespace
