#pragma once
// A test-only probe that watches every motorbike rider through a race: at the end of every frame
// (after the riders' IK, as the frame is shown) it measures how far each hand stands from its
// handlebar target and keeps the largest distance. A scenario starts one with
//   set static:RiderProbe.watch 1
// and reads `framesMeasured`, `riders`, `maxHandError` (metres), `worstTime` and `worstRider` of
// type:RiderProbe.
#include <string>

#include "engine/core/Behaviour.h"

namespace busgame_test {

class RiderProbe : public engine::Behaviour {
 public:
  int framesMeasured = 0;
  int riders = 0;  // riders measured in the last frame
  float maxHandError = 0;
  float worstTime = 0;     // game time of the frame with the largest distance
  std::string worstRider;  // and whose rider it was

  void OnLateUpdate() override;

 private:
  void Measure();
};

// The automation static that puts a probe in the active scene ("RiderProbe.watch").
void RegisterRiderProbeStatics();

}  // namespace busgame_test
