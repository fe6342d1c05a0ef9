/*
 * Runs a world's sound: Render passes the unscaled frame time to Advance, which places the
 * listener, moves the sources that have voices along, ends finished sounds and refreshes the
 * backend. Main clips and one-shots are kept in separate lists. A source keeps its one voice
 * between plays, while a one-shot takes a voice of its own and gives it back when it ends. Voice
 * numbers mean something only to the backend that made them, so ReleaseAll must run before the
 * backend is replaced.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem::AudioSystem(World& world) : world_(world), backend_(std::make_unique<NullAudioBackend>()) {
  // Clips named by scenes are decoded as they load, so their length is known before they play
  // and a broken file is reported with the scene, not in the middle of a race.
  world.System<AssetDatabase>().RegisterLoader(
      typeid(AudioClip), [](AssetDatabase& db, std::string_view name) -> std::shared_ptr<void> {
        auto file = db.FindFile(name, {".wav", ".ogg", ""});
        if (!file) return nullptr;
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::string(name);
        clip->path = file->string();
        // DecodedSamples has already logged the reason; returning null makes the load fail instead
        // of handing out a silent clip.
        if (!DecodedSamples(*clip)) return nullptr;
        return clip;
      });
}

AudioSystem::~AudioSystem() {
  ReleaseAll();
}

void AudioSystem::ReleaseAll() {
  for (const Voice& v : voices_) backend_->DestroyVoice(v.voice);
  for (const OneShot& shot : oneShots_) backend_->DestroyVoice(shot.voice);
  voices_.clear();
  oneShots_.clear();
}

bool AudioSystem::StartDevice() {
  auto device = OpenAlBackend::Open();
  if (!device) return false;
  UseBackend(std::move(device));
  return true;
}

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
  // Ignoring null keeps `backend_` set at all times, which backend() and the rest of the class
  // rely on.
  if (!backend) return;
  // Sounds already playing carry on from where they are on the new backend.
  ReleaseAll();
  backend_ = std::move(backend);
  for (AudioSource* source : world_.FindObjectsOfType<AudioSource>()) {
    if (!source->isPlaying() || !source->playing_) continue;
    // ReleaseAll emptied the list, so this makes a fresh voice on the new backend.
    const int voice = VoiceOf(*source);
    if (voice) backend_->Start(voice, source->playing_, source->time_, ParamsOf(*source));
  }
}

void AudioSystem::set_listenerVolume(float volume) {
  listenerVolume_ = Mathf::Clamp01(volume);
}

int AudioSystem::VoiceOf(AudioSource& source) {
  for (const Voice& v : voices_)
    if (v.source.get() == &source) return v.voice;
  const int voice = backend_->CreateVoice();
  // A failure is not stored, so the next call tries again. The flag limits the warning to one per
  // system and is shared with StartOneShot.
  if (voice == 0) {
    if (!warnedNoVoice_) Log::Warning("audio: out of voices; some sounds are not heard");
    warnedNoVoice_ = true;
    return 0;
  }
  // The Ref lets Advance notice that the source is gone and give the voice back.
  voices_.push_back({Ref<AudioSource>(&source), voice});
  return voice;
}

VoiceParams AudioSystem::ParamsOf(const AudioSource& source, float volumeScale) const {
  VoiceParams params;
  // Volume 0.8 with a scale of 0.5 and a listener volume of 0.5 gives 0.2. Mute only zeroes the
  // gain, so the play position keeps moving.
  params.gain = source.mute ? 0.0f : std::max(source.volume, 0.0f) * volumeScale * listenerVolume_;
  params.pitch = source.pitch;
  // The blend acts as a switch, not a mix: 0.4 is heard as is, 0.5 is placed in the world.
  params.spatial = source.spatialBlend >= 0.5f;
  params.position = source.transform().position();
  params.minDistance = std::max(source.minDistance, 0.0f);
  // Keeps the range from turning inside out: a minimum of 10 with a maximum of 5 gives 10 and 10.
  params.maxDistance = std::max(source.maxDistance, params.minDistance);
  params.loop = source.loop;
  return params;
}

void AudioSystem::StartOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                               float volumeScale) {
  // A clip without sound would end at the next step, so no voice is taken for it.
  if (!clip || ClipLength(*clip) <= 0.0f) return;
  const int voice = backend_->CreateVoice();
  if (voice == 0) {
    if (!warnedNoVoice_) Log::Warning("audio: out of voices; some sounds are not heard");
    warnedNoVoice_ = true;
    return;
  }
  VoiceParams params = ParamsOf(source, volumeScale);
  params.loop = false;
  backend_->Start(voice, clip, 0.0f, params);
  // The remaining time is in clip seconds; Advance applies the pitch as it counts down.
  oneShots_.push_back({Ref<AudioSource>(&source), clip, voice, ClipLength(*clip), volumeScale});
}

void AudioSystem::Render() {
  Advance(world_.time().unscaledDeltaTime());
}

void AudioSystem::Advance(float dt) {
  // The listener: the first active one, else the origin.
  // The usual case (the first listener is enabled) makes no list, so a frame allocates nothing.
  ListenerParams listener;
  AudioListener* ears = world_.FindObjectOfType<AudioListener>();
  if (ears && !ears->enabled()) {
    // Cleared so that, with no active listener found, the default place and axes stay in use.
    ears = nullptr;
    for (AudioListener* candidate : world_.FindObjectsOfType<AudioListener>())
      if (candidate->isActiveAndEnabled()) {
        ears = candidate;
        break;
      }
  }
  if (ears) {
    listener.position = ears->transform().position();
    listener.forward = ears->transform().forward();
    listener.up = ears->transform().up();
  }
  backend_->SetListener(listener);

  const bool audible = backend_->audible();
  std::vector<Ref<SceneObject>> finished;
  // The iterator steps forward only when nothing was erased, because erase already returns the
  // next entry.
  for (auto it = voices_.begin(); it != voices_.end();) {
    AudioSource* source = it->source.get();
    if (!source) {
      backend_->DestroyVoice(it->voice);
      it = voices_.erase(it);
      continue;
    }
    if (source->state_ == AudioSource::State::Playing) {
      // A clip that cannot be decoded has length 0 and so stops at the first step, even when set
      // to loop.
      const float length = source->playing_ ? ClipLength(*source->playing_) : 0.0f;
      // At pitch 2 a step of 0.1 seconds moves 0.2 seconds through the clip; a negative pitch
      // holds the position still.
      source->time_ += dt * std::max(source->pitch, 0.0f);
      if (source->time_ >= length) {
        if (source->loop && length > 0.0f) {
          // Keeps the overshoot so loops stay in time: 3.1 in a 3 second clip becomes 0.1. A step
          // longer than the clip works too.
          source->time_ = std::fmod(source->time_, length);
        } else {
          source->state_ = AudioSource::State::Stopped;
          source->time_ = 0.0f;
          backend_->Stop(it->voice);
          // Queued instead of destroyed here, so that nothing the destruction sets off runs while
          // the lists are being walked.
          if (source->destroyWhenDone_) finished.emplace_back(&source->gameObject());
        }
      }
      if (audible && source->state_ == AudioSource::State::Playing) backend_->Update(it->voice, ParamsOf(*source));
    }
    ++it;
  }

  for (auto it = oneShots_.begin(); it != oneShots_.end();) {
    AudioSource* source = it->source.get();
    const float pitch = source ? std::max(source->pitch, 0.0f) : 1.0f;
    // The source's current pitch is read each step, so a 2 second clip at pitch 2 is over after 1
    // second.
    it->remaining -= dt * pitch;
    // A one-shot ends with its clip, or with its source.
    if (!source || it->remaining <= 0.0f) {
      backend_->DestroyVoice(it->voice);
      it = oneShots_.erase(it);
      continue;
    }
    if (audible) {
      VoiceParams params = ParamsOf(*source, it->volumeScale);
      // ParamsOf copies the source's loop setting, which belongs to its main clip; a one-shot must
      // not repeat.
      params.loop = false;
      backend_->Update(it->voice, params);
    }
    ++it;
  }

  for (const Ref<SceneObject>& object : finished)
    if (SceneObject* o = object.get()) world_.Destroy(*o);
}

void PlayClipAtPoint(World& world, const std::shared_ptr<AudioClip>& clip, const Vector3& position,
                     float volume) {
  if (!clip) {
    Log::Warning("PlayClipAtPoint: no clip given");
    return;
  }
  SceneObject& object = world.CreateObject("One shot audio");
  // The position is set before Play, which reads it when it starts the voice.
  object.transform().set_position(position);
  auto& source = object.AddComponent<AudioSource>();
  source.playOnAwake = false;
  source.clip = clip;
  source.spatialBlend = 1.0f;
  source.volume = volume;
  // Tells Advance to destroy the object when the clip ends. The source keeps its default of not
  // looping; a looping one would stay for good.
  source.destroyWhenDone_ = true;
  source.Play();
}

}  // namespace engine
