#pragma once
// Sound through OpenAL Soft. Clips upload once into shared buffers; each voice is an AL source.
// Engine axes are left-handed (z forward) and OpenAL's right-handed, so z flips on the way in.
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

class OpenAlBackend final : public AudioBackend {
 public:
  // Opens the default device. Where none works (no sound card), OpenAL's null driver is chosen
  // before OpenAL starts, unless the user set ALSOFT_DRIVERS; one warning says so. Null (the
  // reason logged as information) when no device opens at all.
  static std::unique_ptr<OpenAlBackend> Open();
  ~OpenAlBackend() override;

  const char* name() const override { return "OpenAL"; }
  int CreateVoice() override;
  void DestroyVoice(int voice) override;
  void Start(int voice, const std::shared_ptr<AudioClip>& clip, float offsetSeconds,
             const VoiceParams& params) override;
  void Stop(int voice) override;
  void SetPaused(int voice, bool paused) override;
  void Update(int voice, const VoiceParams& params) override;
  void SetListener(const ListenerParams& listener) override;

 private:
  OpenAlBackend(ALCdevice_struct* device, ALCcontext_struct* context) : device_(device), context_(context) {}
  unsigned int BufferFor(const std::shared_ptr<AudioClip>& clip);
  void Apply(unsigned int source, const VoiceParams& params);

  struct Buffer {
    std::weak_ptr<AudioClip> clip;
    unsigned int name = 0;
  };
  ALCdevice_struct* device_;
  ALCcontext_struct* context_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  std::map<int, unsigned int> sources_;
  int lastVoice_ = 0;
};

}  // namespace engine
