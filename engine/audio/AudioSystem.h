#pragma once
// The world's sound: advances every playing source and one-shot each frame (after the late
// updates, so attached sources follow their objects), places the listener, and hands it all to
// the backend. It starts silent (the null backend); StartDevice() switches to OpenAL Soft.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class World;
struct AudioClip;
class AudioSource;

class AudioSystem : public WorldSystem {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  static constexpr int kOrder = 500;
  int order() const override { return kOrder; }
  void Render() override;

  // Opens OpenAL (falling back to its null driver, with one warning, on a machine without
  // sound); false, with the null backend kept and the reason logged as information, when OpenAL
  // cannot start at all: the caller says how the game goes on.
  bool StartDevice();
  void UseBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  float listenerVolume() const { return listenerVolume_; }
  void set_listenerVolume(float volume);

  int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

 private:
  friend class AudioSource;
  struct Voice {
    Ref<AudioSource> source;
    int voice = 0;
  };
  struct OneShot {
    Ref<AudioSource> source;
    std::shared_ptr<AudioClip> clip;
    int voice = 0;
    float remaining = 0.0f;
    float volumeScale = 1.0f;
  };

  // The voice of a source, made on first use.
  int VoiceOf(AudioSource& source);
  void StartOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale);
  VoiceParams ParamsOf(const AudioSource& source, float volumeScale = 1.0f) const;
  void Advance(float dt);
  void ReleaseAll();

  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;
  std::vector<OneShot> oneShots_;
  float listenerVolume_ = 1.0f;
  bool warnedNoVoice_ = false;
};

// Plays a clip once at a world position from a temporary object that goes when the clip ends.
void PlayClipAtPoint(World& world, const std::shared_ptr<AudioClip>& clip, const Vector3& position,
                     float volume = 1.0f);

}  // namespace engine
