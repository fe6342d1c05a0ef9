/*
 * Runs the level selection screen. On creation it fills in missing unlock keys, opens or locks
 * each button and publishes the number of levels; a press then stores the level and its race setup
 * before asking for the gameplay scene. ShowHidePanel swaps the selection and loading panels, and
 * the back handler reads the selection panel's state to know whether a load is under way. The
 * preference manager must already be loaded.
 */
#include "frontend/LevelsManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frontend/FrontEndSupport.h"
#include "frontend/LevelStatics.h"
#include "frontend/PlayerPrefsManager.h"
#include "frontend/UnlockStatus.h"

int LevelsManager::currentLevel(engine::World& world) {
  return LevelStatics::Of(world).currentLevel;
}
int LevelsManager::totalLevels(engine::World& world) {
  return LevelStatics::Of(world).totalLevels;
}

void LevelsManager::OnCreate() {
  LoadLevels();
  ShowHidePanel("LevelSelection");
}

void LevelsManager::OnUpdate() {
  if (!FrontEnd::BackKeyDown(world())) return;
  // Played here because OnBackBtnClick plays no click itself.
  FrontEnd::Click(world());
  OnBackBtnClick();
}

void LevelsManager::LoadLevels() {
  PlayerPrefsManager& prefs = FrontEnd::Prefs(world());
  const int count = static_cast<int>(levelBtns.size());
  // Only missing keys are written, so saved progress survives. On a first run with five buttons,
  // level 1 is unlocked and 2 to 5 are locked.
  for (int n = 1; n <= count; ++n)
    if (!prefs.CheckLevelUnlockStatusKey(n))
      prefs.SetLevelUnlockStatus(n, n == 1 ? UnlockStatus::kUnlocked : UnlockStatus::kLocked);
  // Each button follows its own key, not the order of the levels. The newest level open to the
  // player is the screen's main action: Return or a pad's A plays it.
  engine::Button* newest = nullptr;
  for (int n = 1; n <= count; ++n) {
    const bool unlocked = prefs.GetLevelUnlockStatus(n) == UnlockStatus::kUnlocked;
    const auto i = static_cast<std::size_t>(n - 1);
    engine::Button& button = FrontEnd::Required(*this, levelBtns, i);
    button.set_interactable(unlocked);
    // Cleared on every button so that just one has it after the loop. Later levels overwrite
    // newest: with 1, 2 and 4 unlocked, level 4 gets it.
    button.clickOnSubmit = false;
    if (unlocked) newest = &button;
    // The lock list may be shorter than the button list or have empty elements, whereas an empty
    // button reference throws.
    if (i < levelLocks.size())
      if (engine::SceneObject* lock = levelLocks[i].get()) lock->SetActive(!unlocked);
  }
  if (newest) newest->clickOnSubmit = true;
  // Counts the rows, not the buttons, because a level without a row cannot be played.
  LevelStatics::Of(world()).totalLevels = static_cast<int>(levels.size());
}

void LevelsManager::OnPlayLevelBtnClick(int lvlNum) {
  // A button without a row is the scene's fault: one error, nothing written, no load, and the
  // screen stays usable.
  if (lvlNum < 1 || lvlNum > static_cast<int>(levels.size())) {
    engine::Log::Error(
        "{}: level button {} has no row in 'levels' ({} rows); nothing is loaded",
        Describe(), lvlNum, levels.size());
    return;
  }
  // The level and its setup are all written before the load is requested, so the gameplay scene
  // finds them in place.
  LevelStatics::Of(world()).currentLevel = lvlNum;
  const LevelsData& row = levels[static_cast<std::size_t>(lvlNum - 1)];
  PlayerPrefsManager& prefs = FrontEnd::Prefs(world());
  prefs.SetLevelType(engine::ToString(row.raceType));
  prefs.SetAIDifficulty(engine::ToString(row.aiDifficulty));
  prefs.SetTotalLaps(row.laps);
  prefs.SetAICount(row.aiCount);
  ShowHidePanel("Loading");
  // No progress routine here: the bar stays empty until the gameplay scene replaces this one.
  world().System<engine::SceneManager>().LoadSceneAsync("Gameplay");
}

void LevelsManager::OnBackBtnClick() {
  // The selection panel is hidden once a load begins, so this keeps a repeated back press from
  // starting another one.
  if (!FrontEnd::ActiveInHierarchy(*this, levelSelectionPanel)) return;
  ShowHidePanel("Loading");
  StartRoutine(LoadScene("Store"));
}

// A name other than these two changes nothing. The bar is emptied each time so that no earlier
// fill shows.
void LevelsManager::ShowHidePanel(const std::string& panelName) {
  if (panelName == "LevelSelection") {
    FrontEnd::SetActive(*this, levelSelectionPanel, true);
    FrontEnd::SetActive(*this, loadingPanel, false);
  } else if (panelName == "Loading") {
    FrontEnd::SetActive(*this, levelSelectionPanel, false);
    FrontEnd::SetActive(*this, loadingPanel, true);
    FrontEnd::Required(*this, loadingBar).set_fillAmount(0.0f);
  }
}

engine::Routine LevelsManager::LoadScene(std::string levelName) {
  return FrontEnd::LoadSceneWithProgress(world(), std::move(levelName), loadingBar);
}

BUSGAME_REFLECT(LevelsManager) {
  type.Base<engine::Behaviour>()
      .Field("levelSelectionPanel", &LevelsManager::levelSelectionPanel)
      .Field("loadingPanel", &LevelsManager::loadingPanel)
      .Field("loadingBar", &LevelsManager::loadingBar)
      .Field("levelBtns", &LevelsManager::levelBtns)
      .Field("levels", &LevelsManager::levels)
      .Field("levelLocks", &LevelsManager::levelLocks)
      .Operation("OnPlayLevelBtnClick", &LevelsManager::OnPlayLevelBtnClick)
      .Operation("OnBackBtnClick", &LevelsManager::OnBackBtnClick)
      .Operation("LoadScene", &LevelsManager::LoadScene);
}
