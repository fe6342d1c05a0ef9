#pragma once
// The replay recorder, as far as the race controller uses it.
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Kestrel {

class Statistics;

class ReplayManager : public engine::Behaviour {
 public:
  enum class ReplayState { NONE, Recording, Playing };

  struct RecordedRacer {
    engine::Ref<engine::Transform> racer;
  };

  inline static engine::Ref<ReplayManager> instance;

  ReplayState replayState = ReplayState::NONE;
  int TotalFrames = 0;
  std::vector<RecordedRacer> racers;

  void OnCreate() override { instance = this; }
  int GetTotalFrames() const { return recordedFrames; }
  void GetRacersAndStartRecording(const std::vector<engine::Transform*>& racerTransforms) {
    racers.clear();
    for (engine::Transform* t : racerTransforms) racers.push_back({engine::Ref<engine::Transform>(t)});
    replayState = ReplayState::Recording;
  }

  int recordedFrames = 0;  // frames captured so far
};

}  // namespace Kestrel
