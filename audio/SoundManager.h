#pragma once
// The race sound manager, as far as the race controller uses it.
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Kestrel {

class SoundManager : public engine::Behaviour {
 public:
  enum class MusicStart { Immediate, BeforeCountdown, AfterCountdown };

  inline static engine::Ref<SoundManager> instance;

  MusicStart musicStart = MusicStart::AfterCountdown;
  // TODO(race-flow): audio clip assets once engine audio lands; the clips are named for now.
  std::string countdownSound = "countdown";
  std::string startRaceSound = "startRace";

  void OnCreate() override { instance = this; }
  void StartMusic() { musicPlaying = true; }
  void PlayDefaultSound(const std::string& clip) { lastSound = clip; ++soundsPlayed; }
  void SetVolume() { volumeRestored = true; }

  bool musicPlaying = false;
  bool volumeRestored = false;
  std::string lastSound;
  int soundsPlayed = 0;
};

}  // namespace Kestrel
