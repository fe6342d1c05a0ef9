#include "frontend/LevelStatics.h"

#include "engine/automation/StaticMembers.h"

namespace {

[[maybe_unused]] const bool registered = [] {
  using engine::StaticMembers;
  StaticMembers::RegisterSystemField("LevelsManager.currentLevel", &LevelStatics::currentLevel);
  StaticMembers::RegisterSystemField("LevelsManager.totalLevels", &LevelStatics::totalLevels);
  StaticMembers::RegisterSystemField("GameManager.levelCash", &LevelStatics::levelCash);
  StaticMembers::RegisterSystemField("GameManager.isLevelFailed", &LevelStatics::isLevelFailed);
  return true;
}();

}  // namespace
