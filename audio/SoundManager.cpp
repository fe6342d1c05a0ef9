/*
 * Plays the race's sounds through a source on this object, shared by the cues and PlaySound, and
 * through objects made on demand for music and positioned clips. OnCreate finds or adds the shared
 * source and sets the listener's volume, so it must run before the methods that play through that
 * source. StartMusic, called from OnStart or from outside, creates the music source, and OnUpdate
 * then moves it from track to track.
 */
#include "audio/SoundManager.h"

#include "audio/GameVolumeSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/FindByType.h"

namespace Kestrel {

void SoundManager::OnCreate() {
  instance = this;
  audioSource = GetComponent<engine::AudioSource>();
  if (!audioSource) {
    // The one-shots need a source of their own; a scene that forgot it still hears its cues.
    auto& made = gameObject().AddComponent<engine::AudioSource>();
    made.playOnAwake = false;
    audioSource = &made;
  }
  SetVolume();
}

void SoundManager::OnStart() {
  // The other two settings start nothing here; the music then waits for a call to StartMusic.
  if (musicStart == MusicStart::Immediate) StartMusic();
}

void SoundManager::OnUpdate() {
  engine::AudioSource* music = bgmAudio.get();
  // There is no music source until StartMusic has run with at least one track.
  if (!music) return;
  const int count = static_cast<int>(backgroundMusic.size());
  if (!music->isPlaying() && count > 0) {
    if (playMode == PlayMode::Random) {
      // Never the same track twice in a row; a single track loops and never gets here.
      int next = lastIndex;
      if (count > 1)
        while (next == lastIndex) next = world().random().Range(0, count);
      PlayMusicTrack(next);
    } else {
      // Wraps around at the end of the list: with 3 tracks the order is 0, 1, 2, 0.
      trackIndex = (trackIndex + 1) % count;
      PlayMusicTrack(trackIndex);
    }
  }
  // Copied on each update, so a change to musicVolume is heard while a track plays.
  music->volume = musicVolume;
}

void SoundManager::StartMusic() {
  musicPlaying = true;
  if (backgroundMusic.empty()) return;
  engine::SceneObject& object = world().CreateObject("Background Music");
  auto& source = object.AddComponent<engine::AudioSource>();
  source.playOnAwake = false;
  // A single track repeats by itself; with more, the source must stop at the end of a track so
  // that OnUpdate can pick the next one.
  source.loop = backgroundMusic.size() == 1;
  source.spatialBlend = 0;
  source.volume = musicVolume;
  bgmAudio = &source;
  const int count = static_cast<int>(backgroundMusic.size());
  // In order mode track 0 matches the initial trackIndex, so the first advance goes to track 1.
  PlayMusicTrack(playMode == PlayMode::Random ? world().random().Range(0, count) : 0);
}

// Needs bgmAudio to be set, which both callers ensure. An index outside the list makes at() throw.
// lastIndex is what the random choice compares against to avoid a repeat.
void SoundManager::PlayMusicTrack(int index) {
  engine::AudioSource& music = *bgmAudio;
  music.clip = backgroundMusic.at(static_cast<std::size_t>(index));
  music.Play();
  lastIndex = index;
  ++tracksStarted;
}

engine::AudioSource* SoundManager::musicSource() const {
  return bgmAudio.get();
}

void SoundManager::PlayDefaultSound(const ClipHandle& clip) {
  // Counted before the clip is checked, so a cue with an empty slot still shows up in
  // soundsPlayed.
  ++soundsPlayed;
  lastSound = clip ? clip->name : "";
  if (!clip) return;  // a cue without a clip plays nothing
  engine::AudioSource& source = *audioSource;
  // PlaySound and PlaySoundAtLocation may have left the shared source at 1, so the cue sets it
  // flat again.
  source.spatialBlend = 0;
  source.PlayOneShot(clip);
}

void SoundManager::PlayDefaultSound(const std::string& cue) {
  const ClipHandle* clip = nullptr;
  if (cue == "countdownSound")
    clip = &defaultSounds.countdownSound;
  else if (cue == "startRaceSound")
    clip = &defaultSounds.startRaceSound;
  else if (cue == "checkpointSound")
    clip = &defaultSounds.checkpointSound;
  else if (cue == "speedTrapSound")
    clip = &defaultSounds.speedTrapSound;
  // Null only for an unknown name, which is not counted; a known cue with an empty slot gives a
  // pointer to an empty handle and goes on.
  if (!clip) {
    engine::Log::Warning("{}: no race cue named '{}'", Describe(), cue);
    return;
  }
  PlayDefaultSound(*clip);
  // Must follow the call above, which stores the clip's name; by-name cues are remembered by their
  // slot name instead.
  lastSound = cue;
}

// Plays every row with this name, so duplicates sound together. Rows without a clip are skipped,
// and an unknown name is silent.
void SoundManager::PlaySound(const std::string& name, bool sound2D) {
  engine::AudioSource& source = *audioSource;
  source.spatialBlend = sound2D ? 0.0f : 1.0f;
  for (const AdditionalGameSounds& row : additionalGameSounds)
    if (row.soundName == name && row.sound) source.PlayOneShot(row.sound);
}

void SoundManager::PlaySoundAtLocation(const std::string& name, const engine::Vector3& location) {
  audioSource->spatialBlend = 1;
  for (const AdditionalGameSounds& row : additionalGameSounds)
    if (row.soundName == name && row.sound) engine::PlayClipAtPoint(world(), row.sound, location);
}

// Gives the clip an object of its own, so that its position, volume and minDistance leave the
// shared source alone. The object is removed after the clip's length, or after a wait of 0 seconds
// when there is no clip.
void SoundManager::PlayClip(const ClipHandle& clip, const engine::Vector3& position, float volume,
                            float minDistance) {
  engine::SceneObject& object = world().CreateObject("One shot audio");
  object.transform().set_position(position);
  auto& source = object.AddComponent<engine::AudioSource>();
  source.playOnAwake = false;
  source.spatialBlend = 1;
  source.clip = clip;
  source.volume = volume;
  source.minDistance = minDistance;
  if (clip) source.Play();
  StartRoutine(DestroyAfter(&object, clip ? engine::ClipLength(*clip) : 0.0f));
}

// The reference is held by value across the wait and checked afterwards, because the object may
// have been destroyed in the meantime.
engine::Routine SoundManager::DestroyAfter(engine::Ref<engine::SceneObject> object, float seconds) {
  co_await engine::WaitSeconds{seconds};
  if (engine::SceneObject* o = object.get()) world().Destroy(*o);
}

// A stored "MasterVolume" wins over the game's own volume, and 1 is used when there is neither:
// with 0.4 stored and 0.7 from the game, the listener gets 0.4.
void SoundManager::SetVolume() {
  volumeRestored = true;
  engine::World& w = world();
  engine::PrefStore& store = w.System<engine::Prefs>().store();
  float volume = 1;
  if (store.HasKey("MasterVolume")) {
    volume = store.GetFloat("MasterVolume");
  } else {
    // The game keeps a volume of its own (its preference manager implements the seam).
    if (GameVolumeSource* game = engine::FindActive<GameVolumeSource>(w))
      w.Guard(dynamic_cast<engine::Component*>(game), "GetGameVolume",
              [&] { volume = game->GetGameVolume(); });
  }
  engine::AudioListener::set_volume(w, volume);
}

}  // namespace Kestrel
