#pragma once
// Plays a clip from its object's position. The play position advances in unscaled time (a paused
// game keeps its music; the listener volume silences it), so a clip that does not loop ends on
// time, with or without a sound device.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {

struct AudioClip;
class AudioSystem;
class World;

class AudioSource : public Behaviour {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  float spatialBlend = 0.0f;   // 0 = heard as is (music, UI), 1 = placed in the world
  float minDistance = 1.0f;    // full volume up to here, then falling off as 1 / distance
  float maxDistance = 500.0f;  // no further falloff beyond

  // From the start of the clip. Needs an active, enabled source (a warning otherwise).
  void Play();
  void Pause();
  void UnPause();
  void Stop();
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  // Seconds into the clip; setting it seeks (clamped to the clip).
  float time() const { return time_; }
  void set_time(float seconds);
  // Plays `shot` once over whatever this source plays, at volume x volumeScale; does not touch
  // the main clip, its position or isPlaying.
  void PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale = 1.0f);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  friend void PlayClipAtPoint(World&, const std::shared_ptr<AudioClip>&, const Vector3&, float);
  enum class State { Stopped, Playing, Paused };
  AudioSystem& system() const;

  State state_ = State::Stopped;
  float time_ = 0.0f;
  std::shared_ptr<AudioClip> playing_;  // the clip Play started
  bool destroyWhenDone_ = false;        // the temporary object of PlayClipAtPoint
};

}  // namespace engine
