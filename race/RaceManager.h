#pragma once
// The race controller: configuration, the starting grid, the countdown, the race state machine,
// knockouts, respawns, the end of the race and its rewards. One per race scene, reached through
// RaceManager::instance.
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/routines/Routine.h"
#include "race/RaceRewards.h"
#include "vehicles/OpponentControl.h"

namespace engine {
class Material;
struct Template;
struct TextAsset;
}  // namespace engine

namespace Kestrel {

class Statistics;

// A vehicle, label or pointer template the race clones (assets/templates or resources).
using TemplateHandle = std::shared_ptr<engine::Template>;

class RaceManager : public engine::Behaviour {
 public:
  enum class RaceType {
    Circuit = 0,
    LapKnockout = 1,
    TimeTrial = 2,
    SpeedTrap = 3,
    Checkpoints = 4,
    Elimination = 5,
    Drift = 6
  };
  enum class RaceState { StartingGrid = 0, Racing = 1, Paused = 2, Complete = 3, KnockedOut = 4, Replay = 5 };
  enum class PlayerSpawnPosition { Randomized = 0, Selected = 1 };
  enum class TimerType { CountUp = 0, CountDown = 1 };
  enum class AISpawnType { Randomized = 0, Order = 1 };

  static engine::Ref<RaceManager> instance;

  // Which of the race setup's choices a race type heeds, for a menu that offers them: a time
  // trial and a drift race are driven alone, a time trial's laps never end and a lap knockout has
  // one lap for each rival it knocks out.
  static bool HeedsOpponents(RaceType type);
  static bool HeedsLaps(RaceType type);

  OpponentControl::AiDifficulty aiDifficulty = OpponentControl::AiDifficulty::Custom;
  RaceType _raceType = RaceType::Circuit;
  RaceState _raceState = RaceState::StartingGrid;
  PlayerSpawnPosition _playerSpawnPosition = PlayerSpawnPosition::Randomized;
  AISpawnType _aiSpawnType = AISpawnType::Randomized;
  TimerType timerType = TimerType::CountUp;
  int totalLaps = 3;
  int totalRacers = 4;
  int playerStartRank = 4;
  int countdownFrom = 3;
  float raceDistance = 0;
  float countdownDelay = 3;
  float initialCheckpointTime = 10;
  float driftTimeLimit = 60;
  float eliminationTime = 30;
  float eliminationCounter = 0;
  float ghostAlpha = 0.3f;
  float goldDriftPoints = 10000;
  float silverDriftPoints = 5000;
  float bronzeDriftPoints = 1000;
  engine::Ref<engine::Transform> pathContainer;
  engine::Ref<engine::Transform> spawnpointContainer;
  engine::Ref<engine::Transform> checkpointContainer;
  engine::Ref<engine::Transform> timeTrialStartPoint;
  TemplateHandle playerCar;
  TemplateHandle playerPointer;
  TemplateHandle opponentPointer;
  TemplateHandle racerName;
  engine::Ref<engine::SceneObject> activeGhostCar;
  std::vector<TemplateHandle> opponentCars;
  std::vector<engine::Ref<engine::Transform>> spawnpoints;
  std::vector<RaceRewards> raceRewards;
  std::vector<std::string> opponentNamesList;
  std::vector<engine::Ref<Statistics>> eliminationList;
  std::shared_ptr<engine::TextAsset> opponentNames;
  std::shared_ptr<std::istringstream> nameReader;
  std::string playerName = "You";
  std::string ghostShader;  // shader name; empty means the built-in "Transparent/Diffuse"
  std::shared_ptr<engine::Material> ghostMaterial;
  bool continueAfterFinish = true;
  bool showRacerNames = true;
  bool showRacerPointers = true;
  bool showRaceInfoMessages = true;
  bool forceWrongwayRespawn = false;
  bool raceStarted = false;
  bool raceCompleted = false;
  bool loadRacePreferences = false;
  bool allowDuplicateRacers = false;
  bool assignAiRacerNames = true;
  bool assignPlayerName = true;
  bool enableGhostVehicle = true;
  bool useGhostMaterial = false;
  bool enableReplay = true;
  bool autoStartReplay = false;
  bool showStartingGrid = false;
  bool timeTrialAutoDrive = true;
  bool timeLimit = false;

  // ---- hooks
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  // ---- configuration and spawning
  void ConfigureNodes();
  void SpawnRacers();
  static int SetValue(int val, int otherVal);
  void SetRacerPreferences();
  void LoadRacerNames();
  static std::string ReplaceString(std::string stringValue, const std::string& toRemove);
  void CreateGhostVehicle(engine::SceneObject& racer);
  void ChangeLayer(engine::Transform& racer, const std::string& LayerName);
  void ChangeMaterial(engine::Transform& racer);
  static std::string FormatTime(float time);
  // FormatTime as an operation on the controller, for scene bindings and scripts.
  std::string FormatTimeOperation(float time) const { return FormatTime(time); }

  // ---- race flow
  engine::Routine Countdown(float delay);
  void StartRace();
  void CalculateEliminationTime();
  void EndRace(int rank);
  engine::Routine EndRaceRoutine();
  void CalculateRaceRewards(int position);
  void PauseRace();
  void SwitchRaceState(RaceState state);
  void KnockoutRacer(Statistics& racer);
  void KnockoutRacerOperation(Statistics* racer) {
    if (racer) KnockoutRacer(*racer);
  }
  void AllOpponentsEliminated();
  Statistics* GetLastPlace();
  void RespawnRacer(engine::Transform& racer, engine::Transform& node, float ignoreCollisionTime);
  engine::Routine Respawn(engine::Ref<engine::Transform> racer, engine::Ref<engine::Transform> node,
                          float ignoreCollisionTime);
  void DisableRacerInput(engine::SceneObject& racer);
  void DisableRacerInputOperation(engine::SceneObject* racer) {
    if (racer) DisableRacerInput(*racer);
  }
  void CreateGhostVehicleOperation(engine::SceneObject* racer) {
    if (racer) CreateGhostVehicle(*racer);
  }
  void AutoStartReplay();

  // Countdown number in progress, for the HUD, tests and scripts.
  int countdownNumber() const { return currentCountdownTime; }
  bool countdownRunning() const { return startCountdown; }

 private:
  void AdjustToRaceType();
  void SpawnOpponent(engine::Transform& slot);
  void SpawnPlayer(engine::Transform& slot);

  int currentCountdownTime = 0;
  float countdownTimer = 1;
  bool startCountdown = false;
  // Racers being put back, each with the game time its respawn ends.
  struct Respawning {
    engine::Ref<engine::Transform> racer;
    float until = 0;
  };
  std::vector<Respawning> respawning_;
};

}  // namespace Kestrel
