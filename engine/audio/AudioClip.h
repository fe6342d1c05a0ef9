#pragma once
// Decoded sound: 16-bit samples, interleaved by channel. Clips are shared assets: every source
// that names the same file plays the same clip.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);

  // WAV (PCM 8/16/24/32-bit or 32-bit float) or Ogg Vorbis, by content; null with a logged error
  // when the file is missing or cannot be decoded.
  static std::shared_ptr<AudioClip> FromFile(const std::string& path);
  static std::shared_ptr<AudioClip> FromMemory(const std::uint8_t* bytes, std::size_t size, const std::string& name);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames (one sample per channel each).
  int samples() const { return frames_; }
  float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / static_cast<float>(frequency_) : 0.0f; }
  const std::vector<std::int16_t>& data() const { return data_; }

 private:
  std::string name_;
  std::vector<std::int16_t> data_;
  int channels_;
  int frequency_;
  int frames_;
};

}  // namespace engine
