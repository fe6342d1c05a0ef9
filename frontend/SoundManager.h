#pragma once
// The front end's audio: the menu music and the click of every front-end button. It lives in
// the start-up scene and survives every load. (The race's audio is Kestrel::SoundManager.)
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class World;
}  // namespace engine

class SoundManager : public engine::Behaviour {
 public:
  engine::Ref<engine::AudioSource> buttonClickSource;
  engine::Ref<engine::AudioSource> menuMusicSource;

  // The cached manager, or the first active one in the loaded scenes (then cached); null when
  // there is none, and the next call searches again.
  static SoundManager* GetInstance(engine::World& world);

  void OnCreate() override;

  void PlayButtonClickSound();
  // Plays the music, resuming it where it was paused; music already playing goes on.
  void PlayMusic();
  // A pause, so that PlayMusic resumes it.
  void StopMusic();
  void SetSoundVolume(float volume);
  void SetMusicVolume(float volume);
  // Around ads: true plays the menu music, false pauses it.
  void ToggleSoundOnAds(bool isPLay);

 private:
  inline static engine::Ref<SoundManager> instance;
};
