#pragma once
// A racer's scorecard and referee: follows its progress node by node, counts laps and
// checkpoints, runs its lap and total clocks, keeps the best lap, detects wrong-way driving and
// flipped vehicles, finishes the racer and switches it between player and AI control.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "race/Checkpoint.h"

namespace Kestrel {

/// Display data of a racer.
struct RacerDetails {
  std::string racerName;
  std::string vehicleName;
};

class Statistics : public engine::Behaviour {
 public:
  RacerDetails racerDetails;
  /// Race position, 1 = first (a medal rank 1..4 in drift races); written by the rank manager.
  int rank = 0;
  int lap = 0;
  /// Time checkpoints passed.
  int checkpoint = 0;
  std::string currentLapTime;
  std::string prevLapTime;
  std::string totalRaceTime;
  std::string bestLapTime;
  /// Where the racer is put back when respawned.
  engine::Ref<engine::Transform> lastPassedNode;
  /// The racer's look-ahead point, given by its ProgressTracker.
  engine::Ref<engine::Transform> target;
  /// Index of the next route node to register.
  int currentNodeNumber = 0;
  std::vector<engine::Ref<engine::Transform>> path;
  std::vector<bool> passednodes;
  std::vector<engine::Ref<engine::Transform>> checkpoints;
  std::vector<bool> passedcheckpoints;
  bool finishedRace = false;
  bool knockedOut = false;
  bool goingWrongway = false;
  /// The last node has been registered in this lap; only then does the finish line count.
  bool passedAllNodes = false;
  bool infiniteLaps = false;
  /// Sum of the speeds measured at speed traps.
  float speedRecord = 0.0f;

  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

  /// Closes the lap (finish-line crossing).
  void NewLap();
  /// Finishes the racer, once.
  void FinishRace();
  /// Hands the vehicle to the AI driver.
  void AIMode();
  /// Takes the vehicle back from the AI driver.
  void PlayerMode();
  void RegisterCheckpoint(CheckpointType type, float timeAdd);
  void GhostVehicleLogic(bool firstLap, bool beatLastLap);
  void CheckForBestTime();

  // Running clocks, read by the HUD and tests.
  float LapTimeCounter() const { return lapTimeCounter; }
  float TotalTimeCounter() const { return totalTimeCounter; }
  float PrevLapCounter() const { return prevLapCounter; }
  float BestLapCounter() const { return bestLapCounter; }
  float ReviveTimer() const { return reviveTimer; }
  float WrongwayTimer() const { return wrongwayTimer; }

 private:
  void FindPath();
  void FindCheckpoints();
  void Initialize();
  void GetPath();
  void CalculateRaceTimes();
  void CheckForWrongway();
  void CheckForRespawn();
  void HandleCheckpointEntry(engine::Transform& checkpointTransform);
  float VehicleSpeed() const;
  bool IsPlayer() const;
  void ShowMessage(const std::string& text, float seconds) const;

  float lapTimeCounter = 0.0f;
  float totalTimeCounter = 0.0f;
  float prevLapCounter = 0.0f;
  float bestLapCounter = 0.0f;
  float registerDistance = 10.0f;
  float reviveTimer = 0.0f;
  float wrongwayTimer = 0.0f;
};

}  // namespace Kestrel
