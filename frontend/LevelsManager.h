#pragma once
// The level selection: one button per level, usable when the level is unlocked. Pressing one
// remembers the level for the gameplay scene, writes its race setup into the preference store
// and loads "Gameplay"; back (and the back key) returns to the store.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/routines/Routine.h"
#include "frontend/LevelsData.h"

namespace engine {
class Button;
class Image;
class World;
}  // namespace engine

class LevelsManager : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> levelSelectionPanel;
  engine::Ref<engine::SceneObject> loadingPanel;
  engine::Ref<engine::Image> loadingBar;
  std::vector<engine::Ref<engine::Button>> levelBtns;
  std::vector<LevelsData> levels;
  // Optional: a lock on each level button (element i on level i+1's), shown while it is locked.
  std::vector<engine::Ref<engine::SceneObject>> levelLocks;

  // The run-wide statics (static:LevelsManager.currentLevel, .totalLevels), kept in the world.
  static int currentLevel(engine::World& world);
  static int totalLevels(engine::World& world);

  void OnCreate() override;
  void OnUpdate() override;

  void OnPlayLevelBtnClick(int lvlNum);
  void OnBackBtnClick();
  engine::Routine LoadScene(std::string levelName);

 private:
  void ShowHidePanel(const std::string& panelName);
  void LoadLevels();
};
