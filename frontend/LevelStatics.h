#pragma once
// The bus game's process-wide level values, kept in the world so that every test gets fresh
// ones: the level being played and the number of levels (set by the level selection), and the
// current level's cash reward and failure flag (set by the gameplay scene). They live as long as
// the run, across scene loads; they sit with the front end, which the bus level builds on.
// Scripts reach them as static:LevelsManager.currentLevel, static:LevelsManager.totalLevels,
// static:GameManager.levelCash and static:GameManager.isLevelFailed.
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"

class LevelStatics : public engine::WorldSystem {
 public:
  explicit LevelStatics(engine::World&) {}

  int currentLevel = 1;  // 1-based
  int totalLevels = 0;   // 0 until the level selection (or the gameplay scene) sets it
  int levelCash = 0;
  bool isLevelFailed = false;

  static LevelStatics& Of(engine::World& world) { return world.System<LevelStatics>(); }
};
