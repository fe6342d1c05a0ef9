#pragma once
// A test-only probe that checks a replay as it plays at normal speed: at `samples` frames spread
// over the recording it measures how far every replayed racer stands from where the recording
// has it, and keeps the largest distance. A scenario puts one in the active scene with
//   set static:ReplayProbe.samples 10
// and reads `samplesTaken`, `racersChecked` and `maxError` of type:ReplayProbe.
//
// After the physics step that plays frame k, the body has moved on by that step, as it did when
// it was recorded: the recording saw that pose as frame k + 1, so that is what it is compared with.
#include <string>

#include "engine/core/Behaviour.h"

namespace busgame_test {

class ReplayProbe : public engine::Behaviour {
 public:
  int samples = 10;
  int samplesTaken = 0;
  int racersChecked = 0;
  float maxError = 0;
  // Set by CompareFingerprint: the recording now held is the one remembered under that key.
  bool fingerprintMatches = false;

  void OnLateUpdate() override;
  // A short text that tells recordings apart (frame counts and the sum of every position), kept
  // in the preference store under `key` so that a later run can compare its replay with it.
  void StoreFingerprint(const std::string& key);
  void CompareFingerprint(const std::string& key);
  std::string Fingerprint() const;
};

// The automation static that puts a probe in the active scene ("ReplayProbe.samples").
void RegisterReplayProbeStatics();

}  // namespace busgame_test
