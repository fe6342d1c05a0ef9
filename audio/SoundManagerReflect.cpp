// What the race sound manager exposes to scenes, bindings and scripts.
#include "audio/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/reflect/Reflect.h"

// Only Immediate is acted on by the sound manager itself, in OnStart.
BUSGAME_REFLECT_ENUM(Kestrel::SoundManager::MusicStart) {
  using M = Kestrel::SoundManager::MusicStart;
  e.Value(M::Immediate, "Immediate")
      .Value(M::BeforeCountdown, "BeforeCountdown")
      .Value(M::AfterCountdown, "AfterCountdown");
}

// Order steps through the list and wraps; Random draws the next track.
BUSGAME_REFLECT_ENUM(Kestrel::SoundManager::PlayMode) {
  using M = Kestrel::SoundManager::PlayMode;
  e.Value(M::Order, "Order").Value(M::Random, "Random");
}

// These four names are the same strings that PlayDefaultSound compares a cue with, so a renamed
// slot has to change in both places.
BUSGAME_REFLECT_RECORD(Kestrel::DefaultSounds) {
  using D = Kestrel::DefaultSounds;
  type.Field("countdownSound", &D::countdownSound)
      .Field("startRaceSound", &D::startRaceSound)
      .Field("checkpointSound", &D::checkpointSound)
      .Field("speedTrapSound", &D::speedTrapSound);
}

// soundName is the key that PlaySound and PlaySoundAtLocation look for; a row whose sound is left
// empty is passed over there.
BUSGAME_REFLECT_RECORD(Kestrel::AdditionalGameSounds) {
  using A = Kestrel::AdditionalGameSounds;
  type.Field("soundName", &A::soundName).Field("sound", &A::sound);
}

// The settings are given as fields through member pointers, while the counters and flags are
// properties given only a getter. "lastIndex" goes through lastTrack() because the member itself
// is private. Both operations take no arguments.
BUSGAME_REFLECT(Kestrel::SoundManager) {
  using Kestrel::SoundManager;
  type.Base<engine::Behaviour>()
      .Field("defaultSounds", &SoundManager::defaultSounds)
      .Field("additionalGameSounds", &SoundManager::additionalGameSounds)
      .Field("musicStart", &SoundManager::musicStart)
      .Field("playMode", &SoundManager::playMode)
      .Field("musicVolume", &SoundManager::musicVolume)
      .Field("backgroundMusic", &SoundManager::backgroundMusic)
      .Property("lastIndex", &SoundManager::lastTrack)
      .Property("tracksStarted", [](const SoundManager& s) { return s.tracksStarted; })
      .Property("soundsPlayed", [](const SoundManager& s) { return s.soundsPlayed; })
      .Property("musicPlaying", [](const SoundManager& s) { return s.musicPlaying; })
      .Operation("StartMusic", &SoundManager::StartMusic)
      .Operation("SetVolume", &SoundManager::SetVolume);
}
