/*
 * Turns WAV or Ogg Vorbis bytes into interleaved 16-bit samples and stores them in the clip with
 * their length. DecodedSamples fills a clip from its path on first use, while the Load, Decode and
 * Make functions return a clip already filled. Both ways end in Keep, and DecodedSamples reads no
 * file once `decoded` is set. It also stores a failure, as a marker, so the error is logged once
 * and later calls return null at once.
 */
#include "engine/audio/AudioClip.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Channel counts and rates of 0 or less fall back to mono and 44100 Hz, so the division below
// cannot be by zero. Frames count per channel: 88200 stereo samples are 44100 frames, one second
// at 44100 Hz.
std::shared_ptr<ClipSamples> Samples(PcmSound sound) {
  auto samples = std::make_shared<ClipSamples>();
  samples->channels = sound.channels > 0 ? sound.channels : 1;
  samples->frequency = sound.frequency > 0 ? sound.frequency : 44100;
  samples->data = std::move(sound.samples);
  samples->frames = static_cast<int>(samples->data.size() / static_cast<std::size_t>(samples->channels));
  return samples;
}

std::shared_ptr<ClipSamples> Failed() {
  auto samples = std::make_shared<ClipSamples>();
  samples->failed = true;
  return samples;
}

// Decodes by content; the failure reason goes to `error`.
std::shared_ptr<ClipSamples> Decode(const std::uint8_t* bytes, std::size_t size, std::string& error) {
  // Ogg streams begin with these four bytes; the size test keeps memcmp inside a shorter buffer.
  // Anything else is tried as WAV.
  if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) {
    int channels = 0, rate = 0;
    short* output = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes, static_cast<int>(size), &channels, &rate, &output);
    if (frames < 0 || !output || channels <= 0) {
      std::free(output);
      error = "the Ogg Vorbis data cannot be decoded";
      return nullptr;
    }
    PcmSound sound;
    // The decoder returns samples per channel, so the buffer holds frames * channels values: 1000
    // stereo frames are 2000 shorts.
    sound.samples.assign(output,
                         output + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    sound.channels = channels;
    sound.frequency = rate;
    // stb_vorbis allocates the buffer and leaves freeing it to the caller.
    std::free(output);
    return Samples(std::move(sound));
  }
  auto sound = DecodeWav(bytes, size, error);
  if (!sound) return nullptr;
  return Samples(std::move(*sound));
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void Keep(AudioClip& clip, std::shared_ptr<ClipSamples> samples) {
  // The length has to be read before the move below empties `samples`.
  clip.length = samples->length();
  clip.decoded = std::move(samples);
}

}  // namespace

const ClipSamples* DecodedSamples(AudioClip& clip) {
  if (!clip.decoded) {
    auto bytes = ReadFile(clip.path);
    // Stands only when the file cannot be opened, since Decode is then not called; a failed decode
    // replaces it.
    std::string error = "the file cannot be read";
    std::shared_ptr<ClipSamples> samples = bytes ? Decode(bytes->data(), bytes->size(), error) : nullptr;
    if (!samples) {
      Log::Error("audio clip '{}' ({}): {}", clip.name, clip.path, error);
      samples = Failed();
    }
    Keep(clip, std::move(samples));
  }
  // The cast relies on Keep having put a ClipSamples into `decoded`; storing another type there
  // would break it.
  const auto* samples = static_cast<const ClipSamples*>(clip.decoded.get());
  return samples->failed ? nullptr : samples;
}

float ClipLength(AudioClip& clip) {
  const ClipSamples* samples = DecodedSamples(clip);
  return samples ? samples->length() : 0.0f;
}

std::shared_ptr<AudioClip> DecodeAudioClip(const std::uint8_t* bytes, std::size_t size,
                                           const std::string& name) {
  std::string error;
  auto samples = Decode(bytes, size, error);
  if (!samples) {
    Log::Error("audio clip '{}': {}", name, error);
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  Keep(*clip, std::move(samples));
  return clip;
}

std::shared_ptr<AudioClip> LoadAudioClipFile(const std::string& path) {
  auto bytes = ReadFile(path);
  if (!bytes) {
    Log::Error("audio clip '{}' not found", path);
    return nullptr;
  }
  auto clip = DecodeAudioClip(bytes->data(), bytes->size(), std::filesystem::path(path).stem().string());
  if (clip) clip->path = path;
  return clip;
}

std::shared_ptr<AudioClip> MakeAudioClip(std::string name, PcmSound sound) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  Keep(*clip, Samples(std::move(sound)));
  return clip;
}

}  // namespace engine
