#include "race/RankManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "race/DriftPointController.h"
#include "race/ProgressTracker.h"
#include "race/RaceManager.h"
#include "race/RacerScore.h"
#include "race/Statistics.h"

namespace Kestrel {

engine::Ref<RankManager> RankManager::instance;

namespace {

int CompareValues(float x, float y) {
  return x < y ? -1 : (x > y ? 1 : 0);
}

bool CarriesScore(const engine::Ref<engine::SceneObject>& racer) {
  engine::SceneObject* object = racer.get();
  return object && object->GetComponent<RacerScore>() != nullptr;
}

// The ranking rule; whether both rows carry a score is asked by the caller (the sort asks once
// per row, not once per comparison).
int CompareRows(const RankManager::Ranker& x, const RankManager::Ranker& y, bool speedTrapRace,
                bool bothCarryScore) {
  if (speedTrapRace) return CompareValues(x.speedRecord, y.speedRecord);
  // A higher score (passengers, in the bus game) ranks higher; level scores (everyone at 0 after
  // "GO!") fall back to how far each racer has come, so the positions read true from the first frame.
  if (bothCarryScore && x.score != y.score) return x.score < y.score ? -1 : 1;
  return CompareValues(x.raceCompletion, y.raceCompletion);
}

}  // namespace

int RankManager::Ranker::Compare(const Ranker& x, const Ranker& y, bool speedTrapRace) {
  return CompareRows(x, y, speedTrapRace, !speedTrapRace && CarriesScore(x.racer) && CarriesScore(y.racer));
}

void RankManager::OnCreate() {
  instance = this;
}

void RankManager::OnStart() {
  InvokeRepeating("SetCarRank", 0.1f, 0.5f);
}

// The repeating rank call must not outlive the manager (a scene load destroys it).
void RankManager::OnDestroy() {
  CancelInvoke();
}

void RankManager::RefreshRacerCount() {
  const std::vector<Statistics*> racers = world().FindObjectsOfType<Statistics>();
  totalRacers = static_cast<int>(racers.size());

  // Trackers of racers destroyed since the last count would otherwise hold a place forever.
  std::erase_if(racerStats, [](const engine::Ref<ProgressTracker>& tracker) { return !tracker; });
  for (Statistics* racer : racers) {
    ProgressTracker* tracker = racer->GetComponent<ProgressTracker>();
    if (!tracker) continue;
    const auto listed = std::find(racerStats.begin(), racerStats.end(), tracker);
    if (racer->knockedOut) {
      if (listed != racerStats.end()) racerStats.erase(listed);
    } else if (listed == racerStats.end()) {
      racerStats.emplace_back(tracker);
    }
  }

  if (racerRanks.size() > static_cast<std::size_t>(totalRacers)) racerRanks.resize(totalRacers);
  currentRacers = static_cast<int>(racerStats.size());
}

void RankManager::OnUpdate() {
  for (int i = 0; i < currentRacers; ++i) {
    if (static_cast<std::size_t>(i) >= racerRanks.size() || static_cast<std::size_t>(i) >= racerStats.size())
      break;
    ProgressTracker* tracker = racerStats[i].get();
    if (!tracker) continue;
    Ranker& ranker = racerRanks[i];
    engine::SceneObject& racer = tracker->gameObject();
    Statistics* statistics = racer.GetComponent<Statistics>();
    ranker.racer = racer;
    // A ten-thousandth of the current rank sits below the completion's 0.01 resolution, so two
    // racers level on completion keep their current order.
    ranker.raceCompletion = tracker->raceCompletion - (statistics ? statistics->rank : 0) / 10000.0f;
    if (const RacerScore* score = racer.GetComponent<RacerScore>()) {
      ranker.score = score->Score();
    }
    ranker.speedRecord = statistics ? statistics->speedRecord : 0.0f;
  }

  const RaceManager* race = RaceManager::instance.get();
  SortTable(race && race->_raceType == RaceManager::RaceType::SpeedTrap);
}

// Best first. The sort is stable so that rows the comparer calls level (speed records still at
// zero, equal scores) keep their order instead of trading places every frame. The table is
// refilled in tracker order each frame, so it arrives far from sorted: a merge sort of row
// numbers keeps a 100-racer table to a few hundred comparisons. That gives the insertion sort's
// own answer only while the comparer is a true ordering: every row or none carrying a score, no
// NaN. A mixed table (buses with cars: the score counts between buses only) keeps the insertion
// sort, whose answer it defines.
void RankManager::SortTable(bool speedTrapRace) {
  const std::size_t n = racerRanks.size();
  carriesScore_.resize(n);
  std::size_t carriers = 0;
  bool numbers = true;
  for (std::size_t i = 0; i < n; ++i) {
    const Ranker& row = racerRanks[i];
    carriesScore_[i] = CarriesScore(row.racer) ? 1 : 0;
    carriers += carriesScore_[i];
    numbers = numbers && !std::isnan(row.raceCompletion) && !std::isnan(row.speedRecord);
  }
  const auto above = [&](std::size_t x, std::size_t y) {
    return CompareRows(racerRanks[x], racerRanks[y], speedTrapRace, carriesScore_[x] && carriesScore_[y]) > 0;
  };
  if (!numbers || (!speedTrapRace && carriers != 0 && carriers != n) || n > UINT16_MAX) {
    for (std::size_t i = 1; i < n; ++i)
      for (std::size_t j = i; j > 0 && above(j, j - 1); --j) {
        std::swap(racerRanks[j], racerRanks[j - 1]);
        std::swap(carriesScore_[j], carriesScore_[j - 1]);
      }
    return;
  }
  order_.resize(n);
  merged_.resize(n);
  for (std::size_t i = 0; i < n; ++i) order_[i] = static_cast<std::uint16_t>(i);
  // Bottom-up: runs of 1, 2, 4... merged; on a tie the left run goes first (stable).
  for (std::size_t width = 1; width < n; width *= 2) {
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      std::size_t l = lo, r = mid, out = lo;
      while (l < mid && r < hi) merged_[out++] = above(order_[r], order_[l]) ? order_[r++] : order_[l++];
      while (l < mid) merged_[out++] = order_[l++];
      while (r < hi) merged_[out++] = order_[r++];
    }
    order_.swap(merged_);
  }
  sorted_.resize(n);
  for (std::size_t i = 0; i < n; ++i) sorted_[i] = std::move(racerRanks[order_[i]]);
  racerRanks.swap(sorted_);
}

void RankManager::SetCarRank() {
  const RaceManager* race = RaceManager::instance.get();
  const bool driftRace = race && race->_raceType == RaceManager::RaceType::Drift;
  for (int i = 0; i < currentRacers && static_cast<std::size_t>(i) < racerRanks.size(); ++i) {
    engine::SceneObject* racer = racerRanks[i].racer.get();
    if (!racer) continue;
    Statistics* statistics = racer->GetComponent<Statistics>();
    if (!statistics) continue;
    if (driftRace) {
      const DriftPointController* drift = racer->GetComponent<DriftPointController>();
      const float points = drift ? drift->totalDriftPoints : 0.0f;
      if (points >= race->goldDriftPoints) {
        statistics->rank = 1;
      } else if (points >= race->silverDriftPoints) {
        statistics->rank = 2;
      } else if (points >= race->bronzeDriftPoints) {
        statistics->rank = 3;
      } else {
        statistics->rank = 4;
      }
    } else {
      statistics->rank = i + 1;
    }
  }
}

}  // namespace Kestrel

BUSGAME_REFLECT_RECORD(Kestrel::RankManager::Ranker) {
  using Ranker = Kestrel::RankManager::Ranker;
  type.Field("racer", &Ranker::racer)
      .Field("raceCompletion", &Ranker::raceCompletion)
      .Field("score", &Ranker::score)
      .Field("speedRecord", &Ranker::speedRecord);
}

BUSGAME_REFLECT(Kestrel::RankManager) {
  using Kestrel::RankManager;
  type.Base<engine::Behaviour>()
      .Field("racerRanks", &RankManager::racerRanks)
      .Field("racerStats", &RankManager::racerStats)
      .Field("totalRacers", &RankManager::totalRacers)
      .Field("currentRacers", &RankManager::currentRacers)
      .Operation("RefreshRacerCount", &RankManager::RefreshRacerCount)
      .Operation("SetCarRank", &RankManager::SetCarRank);
}
