#pragma once
// Turns the gameplay scene's race into a bus level: activates the chosen level's content, sets its
// cash reward and timer, applies the player's control setting to the vehicle package, shows the
// level objective (holding game time until the player confirms), and fails the level when the
// timer runs out. It is the race's outcome for the kit: failed on time, and the next level after.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "race/RaceOutcome.h"

namespace engine {
class Text;
}
namespace Kestrel {
class RaceManager;
class Statistics;
}  // namespace Kestrel

/// One level of the gameplay scene.
struct Levels {
  std::string levelName;
  engine::Ref<engine::SceneObject> levelObj;
  std::string levelObjective;
  float levelTimer = 120.0f;
  int levelRewardCash = 0;
};

class GameManager : public engine::Behaviour, public Kestrel::RaceOutcome {
 public:
  engine::Ref<engine::SceneObject> objectivePanel;
  engine::Ref<engine::Text> objectiveText;
  engine::Ref<engine::Text> timerText;
  std::vector<Levels> levels;
  engine::Ref<Kestrel::Statistics> playerStats;
  engine::Ref<Kestrel::RaceManager> raceManager;

  // The process-wide statics, kept in the world (LevelStatics).
  static bool isLevelFailed(engine::World& world);
  static int levelCash(engine::World& world);

  void OnStart() override;
  void OnUpdate() override;

  void LoadLevel();
  void LoadControls();
  void LoadRaceObjective();
  void StartRace();
  void RaceFailed();

  // Kestrel::RaceOutcome
  bool PlayerRaceFailed() const override;
  std::string NextRace() override;
  bool HoldsRace() const override { return briefing_; }

  /// "{0:00}:{1:00}": whole minutes and whole seconds.
  static std::string FormatTimer(float seconds);

  float timer() const { return timer_; }
  bool isTimerOver() const { return isTimerOver_; }

 private:
  void ShowTimer();
  // The level row being played, after LoadLevel has checked the number.
  int CurrentLevel() const;

  float timer_ = 0;
  bool isTimerOver_ = false;
  // The objective is up and game time stopped until the player confirms it.
  bool briefing_ = false;
};
