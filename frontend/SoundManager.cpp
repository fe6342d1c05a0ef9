/*
 * Plays and pauses the menu music, plays the button click and sets their two volumes, each through
 * its own audio source. The component persists across scene loads, and callers find it through
 * GetInstance.
 */
#include "frontend/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "frontend/FrontEndSupport.h"

SoundManager* SoundManager::GetInstance(engine::World& world) {
  // The cache is one per process; a manager of another world (an earlier test) does not count.
  if (SoundManager* cached = instance.get(); cached && &cached->world() == &world) return cached;
  // Dropped before the search, so that if this world has no manager the other world's one does not
  // stay cached.
  instance = engine::Ref<SoundManager>();
  SoundManager* found = world.FindObjectOfType<SoundManager>();
  if (found) instance = found;
  return found;
}

void SoundManager::OnCreate() {
  world().DontDestroyOnLoad(gameObject());
}

void SoundManager::PlayButtonClickSound() {
  FrontEnd::Required(*this, buttonClickSource).Play();
}

void SoundManager::PlayMusic() {
  // Paused is tested first so that paused music continues from its position; Play is left for
  // music that is neither paused nor playing.
  engine::AudioSource& music = FrontEnd::Required(*this, menuMusicSource);
  if (music.isPaused())
    music.UnPause();
  else if (!music.isPlaying())
    music.Play();
}

void SoundManager::StopMusic() {
  FrontEnd::Required(*this, menuMusicSource).Pause();
}

// Changes the click source alone; the music keeps its own volume. The value is passed on without
// clamping.
void SoundManager::SetSoundVolume(float volume) {
  FrontEnd::Required(*this, buttonClickSource).volume = volume;
}

void SoundManager::SetMusicVolume(float volume) {
  FrontEnd::Required(*this, menuMusicSource).volume = volume;
}

void SoundManager::ToggleSoundOnAds(bool isPLay) {
  if (isPLay)
    PlayMusic();
  else
    StopMusic();
}

BUSGAME_REFLECT(SoundManager) {
  type.Base<engine::Behaviour>()
      .Field("buttonClickSource", &SoundManager::buttonClickSource)
      .Field("menuMusicSource", &SoundManager::menuMusicSource)
      .Operation("PlayButtonClickSound", &SoundManager::PlayButtonClickSound)
      .Operation("PlayMusic", &SoundManager::PlayMusic)
      .Operation("StopMusic", &SoundManager::StopMusic)
      .Operation("SetSoundVolume", &SoundManager::SetSoundVolume)
      .Operation("SetMusicVolume", &SoundManager::SetMusicVolume)
      .Operation("ToggleSoundOnAds", &SoundManager::ToggleSoundOnAds);
}
