#pragma once
// The graphics quality level: 0 ("Very Low") up to the last level named in project.json
// ("Ultra"), starting at the project's default. Setting it hands that level's costs (shadows,
// anti-aliasing, render scale, reflections) to the renderer at once. Scripts reach it as
// static:Quality.level.
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class World;

class Quality final : public WorldSystem {
 public:
  explicit Quality(World& world);

  int level() const { return level_; }
  // Clamped to the named levels.
  void SetLevel(int level);
  int levelCount() const;
  const std::vector<std::string>& names() const;
  std::string levelName() const;

 private:
  World& world_;
  int level_ = 3;
};

}  // namespace engine
