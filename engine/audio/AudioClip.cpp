#include "engine/audio/AudioClip.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/audio/WavCodec.h"
#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
    : name_(std::move(name)), data_(std::move(samples)), channels_(channels > 0 ? channels : 1),
      frequency_(frequency > 0 ? frequency : 44100),
      frames_(static_cast<int>(data_.size() / static_cast<std::size_t>(channels_))) {}

std::shared_ptr<AudioClip> AudioClip::FromMemory(const std::uint8_t* bytes, std::size_t size, const std::string& name) {
  if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) {
    int channels = 0, rate = 0;
    short* output = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes, static_cast<int>(size), &channels, &rate, &output);
    if (frames < 0 || !output || channels <= 0) {
      std::free(output);
      Log::Error("audio clip '{}': the Ogg Vorbis data cannot be decoded", name);
      return nullptr;
    }
    std::vector<std::int16_t> samples(output, output + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    std::free(output);
    return std::make_shared<AudioClip>(name, std::move(samples), channels, rate);
  }
  std::string error;
  auto sound = DecodeWav(bytes, size, error);
  if (!sound) {
    Log::Error("audio clip '{}': {}", name, error);
    return nullptr;
  }
  return std::make_shared<AudioClip>(name, std::move(sound->samples), sound->channels, sound->frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Error("audio clip '{}' not found", path);
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return FromMemory(bytes.data(), bytes.size(), std::filesystem::path(path).stem().string());
}

}  // namespace engine
