#pragma once
// The race's sound hub: background music from a list of tracks (in order or at random, started
// at one of three moments of the race), the race cues as flat one-shots, named extra sounds,
// positioned one-shot clips (impacts), and the player's volume applied to the listener.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"

namespace engine {
struct AudioClip;
class AudioSource;
}  // namespace engine

namespace Kestrel {

using ClipHandle = std::shared_ptr<engine::AudioClip>;

// The race cues, set in the scene.
struct DefaultSounds {
  ClipHandle countdownSound;  // each countdown number
  ClipHandle startRaceSound;  // the start signal
  ClipHandle checkpointSound;
  ClipHandle speedTrapSound;
};

struct AdditionalGameSounds {
  std::string soundName;
  ClipHandle sound;
};

class SoundManager : public engine::Behaviour {
 public:
  enum class MusicStart { Immediate = 0, BeforeCountdown = 1, AfterCountdown = 2 };
  enum class PlayMode { Order = 0, Random = 1 };

  inline static engine::Ref<SoundManager> instance;

  DefaultSounds defaultSounds;
  std::vector<AdditionalGameSounds> additionalGameSounds;
  MusicStart musicStart = MusicStart::Immediate;
  PlayMode playMode = PlayMode::Order;
  float musicVolume = 0.25f;
  std::vector<ClipHandle> backgroundMusic;

  // The cue names the race passes to PlayDefaultSound: the slots of defaultSounds.
  std::string countdownSound = "countdownSound";
  std::string startRaceSound = "startRaceSound";

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  void StartMusic();
  // Plays the clip once, flat, over whatever else plays.
  void PlayDefaultSound(const ClipHandle& clip);
  // The same for a cue by its slot name ("countdownSound", "startRaceSound", "checkpointSound",
  // "speedTrapSound"); an unknown name plays nothing.
  void PlayDefaultSound(const std::string& cue);
  void PlaySound(const std::string& name, bool sound2D);
  void PlaySoundAtLocation(const std::string& name, const engine::Vector3& location);
  void PlayClip(const ClipHandle& clip, const engine::Vector3& position, float volume, float minDistance);
  void SetVolume();

  int lastTrack() const { return lastIndex; }
  engine::AudioSource* musicSource() const;

  // What the race asked for, kept for tests and scripts whether or not clips are set.
  bool musicPlaying = false;  // StartMusic was called
  bool volumeRestored = false;
  std::string lastSound;
  int soundsPlayed = 0;
  int tracksStarted = 0;

 private:
  void PlayMusicTrack(int index);
  engine::Routine DestroyAfter(engine::Ref<engine::SceneObject> object, float seconds);

  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::AudioSource> bgmAudio;
  int trackIndex = 0;
  int lastIndex = 0;
};

}  // namespace Kestrel
