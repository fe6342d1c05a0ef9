#pragma once
// Orders the racers into race positions. The table is re-sorted every frame; ranks are written
// into each racer's Statistics twice a second (SetCarRank, a repeating delayed call).
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Kestrel {

class ProgressTracker;

class RankManager : public engine::Behaviour {
 public:
  /// One row of the rank table, and the comparer that orders the rows.
  struct Ranker {
    engine::Ref<engine::SceneObject> racer;
    float raceCompletion = 0.0f;
    int score = 0;  // the game's score for the racer (RacerScore), when it carries one
    float speedRecord = 0.0f;

    /// Negative when x ranks below y, positive when above, 0 when level. Speed-trap races order
    /// by speed record; two racers that both carry a game score order by score, and by completion
    /// where their scores are level; everyone else by completion.
    static int Compare(const Ranker& x, const Ranker& y, bool speedTrapRace);
  };

  static constexpr int maxRacers = 100;

  /// The scene's rank manager; set by the creation hook.
  static engine::Ref<RankManager> instance;

  /// The rank table, best first; trimmed to the number of racers.
  std::vector<Ranker> racerRanks = std::vector<Ranker>(maxRacers);
  /// Trackers of the racers still in the race.
  std::vector<engine::Ref<ProgressTracker>> racerStats;
  int totalRacers = 0;
  int currentRacers = 0;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  /// Recounts the racers; the race controller calls it after spawning and after every knockout.
  void RefreshRacerCount();
  /// Writes each racer's rank from the sorted table (a medal rank in drift races).
  void SetCarRank();

 private:
  void SortTable(bool speedTrapRace);
  // Kept storage for the sort, so that a frame's sort allocates nothing.
  std::vector<std::uint8_t> carriesScore_;
  std::vector<std::uint16_t> order_, merged_;
  std::vector<Ranker> sorted_;
};

}  // namespace Kestrel
