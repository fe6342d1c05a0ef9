#pragma once
// Sound clips for playback. The clip asset (engine/assets/AudioClip.h) names a WAV or Ogg Vorbis
// file; the audio layer decodes it into ClipSamples once and keeps them in the asset, so every
// source that names the same file shares one decoded copy.
//
//   auto clip = world.System<AssetDatabase>().Load<AudioClip>("sounds/cues/countdown_beep");
//   float seconds = ClipLength(*clip);
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/audio/WavCodec.h"

namespace engine {

// 16-bit samples, interleaved by channel.
struct ClipSamples {
  std::vector<std::int16_t> data;
  int channels = 1;
  int frequency = 44100;
  int frames = 0;       // samples per channel
  bool failed = false;  // the file could not be decoded: the clip plays as silence of length 0
  float length() const {
    return frequency > 0 ? static_cast<float>(frames) / static_cast<float>(frequency) : 0.0f;
  }
};

// The clip's samples, decoded from its file on first use (and its `length` set). Null when the
// file cannot be read or decoded: one error naming the clip and the file, then silence.
const ClipSamples* DecodedSamples(AudioClip& clip);
// Seconds of sound; 0 for a clip that cannot be decoded.
float ClipLength(AudioClip& clip);

// A clip decoded now from a file outside the asset database (tools, tests); null, with a logged
// error, when the file is missing or not a sound this layer reads.
std::shared_ptr<AudioClip> LoadAudioClipFile(const std::string& path);
// WAV (PCM 8/16/24/32-bit or 32-bit float) or Ogg Vorbis, told apart by content.
std::shared_ptr<AudioClip> DecodeAudioClip(const std::uint8_t* bytes, std::size_t size,
                                           const std::string& name);
// A clip made in code (synthesised tones, tests).
std::shared_ptr<AudioClip> MakeAudioClip(std::string name, PcmSound sound);

}  // namespace engine
