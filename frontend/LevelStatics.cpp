/*
 * Binds four script names to fields of the world's LevelStatics; the GameManager names lead to the
 * same object as the LevelsManager ones.
 */
#include "frontend/LevelStatics.h"

#include "engine/automation/StaticMembers.h"

// Called by RegisterFrontend.
void RegisterLevelStatics() {
  using engine::StaticMembers;
  StaticMembers::RegisterSystemField("LevelsManager.currentLevel", &LevelStatics::currentLevel);
  StaticMembers::RegisterSystemField("LevelsManager.totalLevels", &LevelStatics::totalLevels);
  StaticMembers::RegisterSystemField("GameManager.levelCash", &LevelStatics::levelCash);
  StaticMembers::RegisterSystemField("GameManager.isLevelFailed", &LevelStatics::isLevelFailed);
}
