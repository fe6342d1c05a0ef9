#pragma once
// What the audio system asks of a sound output. The system keeps every play position itself
// (the same in headless and real runs); a backend only makes the sound heard.
#include <memory>

#include "engine/math/Vector3.h"

namespace engine {

struct AudioClip;

struct VoiceParams {
  float gain = 1.0f;  // source volume times the listener volume
  float pitch = 1.0f;
  bool spatial = false;  // positioned in the world (else heard as is)
  Vector3 position;      // engine axes (x right, y up, z forward)
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  bool loop = false;
};

struct ListenerParams {
  Vector3 position;
  Vector3 forward{0, 0, 1};
  Vector3 up{0, 1, 0};
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // A voice plays one clip at a time; 0 when no voice can be had.
  virtual int CreateVoice() = 0;
  virtual void DestroyVoice(int voice) = 0;
  virtual void Start(int voice, const std::shared_ptr<AudioClip>& clip, float offsetSeconds,
                     const VoiceParams& params) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetPaused(int voice, bool paused) = 0;
  virtual void Update(int voice, const VoiceParams& params) = 0;
  virtual void SetListener(const ListenerParams& listener) = 0;
  // False for an output nobody hears: the system then keeps play positions and states as ever
  // but skips working out each voice's gain and place every frame, which only serve the ears.
  virtual bool audible() const { return true; }
};

// Silence: for headless runs, tests and machines without a sound device.
class NullAudioBackend final : public AudioBackend {
 public:
  const char* name() const override { return "null"; }
  int CreateVoice() override { return ++lastVoice_; }
  void DestroyVoice(int) override {}
  void Start(int, const std::shared_ptr<AudioClip>&, float, const VoiceParams&) override {}
  void Stop(int) override {}
  void SetPaused(int, bool) override {}
  void Update(int, const VoiceParams&) override {}
  void SetListener(const ListenerParams&) override {}
  bool audible() const override { return false; }

 private:
  int lastVoice_ = 0;
};

}  // namespace engine
