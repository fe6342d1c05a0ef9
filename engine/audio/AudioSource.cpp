/*
 * Keeps one source's state (stopped, playing or paused) and passes each change on to its backend
 * voice. Play, Pause, UnPause and Stop set the state first and then ask AudioSystem for the voice;
 * 0 means none could be had, and only the backend call is skipped. The play position is reset or
 * moved by seeking here, but its steady advance happens in AudioSystem::Advance.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace engine {

AudioSystem& AudioSource::system() const {
  return world().System<AudioSystem>();
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("{}: cannot play a disabled audio source", Describe());
    return;
  }
  if (!clip) return;  // nothing to play is no error: the designer left the clip empty
  AudioSystem& audio = system();
  state_ = State::Playing;
  time_ = 0.0f;
  // Remembers the clip that was started, so assigning `clip` later leaves the running sound, its
  // length and its seeks unchanged until the next Play.
  playing_ = clip;
  if (const int voice = audio.VoiceOf(*this))
    audio.backend().Start(voice, playing_, 0.0f, audio.ParamsOf(*this));
}

void AudioSource::Pause() {
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  AudioSystem& audio = system();
  if (const int voice = audio.VoiceOf(*this)) audio.backend().SetPaused(voice, true);
}

void AudioSource::UnPause() {
  // Only a paused source resumes, so UnPause cannot start one that is stopped.
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  AudioSystem& audio = system();
  if (const int voice = audio.VoiceOf(*this)) audio.backend().SetPaused(voice, false);
}

void AudioSource::Stop() {
  const bool wasOn = state_ != State::Stopped;
  state_ = State::Stopped;
  time_ = 0.0f;
  // The attached() test has to come before system(), which goes through the world.
  if (!wasOn || !attached()) return;
  AudioSystem& audio = system();
  if (const int voice = audio.VoiceOf(*this)) audio.backend().Stop(voice);
}

// Seeks by starting the voice again at the new offset. In a 3 second clip, 5 becomes 3 and -1
// becomes 0. On a stopped source only the stored time changes, and Play resets that to 0.
void AudioSource::set_time(float seconds) {
  const std::shared_ptr<AudioClip>& current = playing_ ? playing_ : clip;
  const float length = current ? ClipLength(*current) : 0.0f;
  time_ = Mathf::Clamp(seconds, 0.0f, length);
  if (state_ == State::Stopped || !current) return;
  AudioSystem& audio = system();
  if (const int voice = audio.VoiceOf(*this)) {
    audio.backend().Start(voice, current, time_, audio.ParamsOf(*this));
    // Start sets the voice going, so a paused source must have it paused again after a seek.
    if (state_ == State::Paused) audio.backend().SetPaused(voice, true);
  }
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
  if (!isActiveAndEnabled()) {
    Log::Warning("{}: cannot play a disabled audio source", Describe());
    return;
  }
  system().StartOneShot(*this, shot, volumeScale);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

// Disabling stops the clip instead of pausing it, so enabling the source again plays from the
// beginning, and only with playOnAwake set.
void AudioSource::OnDisable() {
  Stop();
}

}  // namespace engine

BUSGAME_REFLECT(engine::AudioSource) {
  using engine::AudioSource;
  type.Base<engine::Behaviour>()
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Property("isPlaying", &AudioSource::isPlaying)
      .Property("time", &AudioSource::time, &AudioSource::set_time)
      .Operation("Play", &AudioSource::Play)
      .Operation("Pause", &AudioSource::Pause)
      .Operation("UnPause", &AudioSource::UnPause)
      .Operation("Stop", &AudioSource::Stop);
}
