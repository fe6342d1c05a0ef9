#pragma once
// RIFF WAVE reading and writing. Reading accepts PCM 8, 16, 24 and 32-bit and 32-bit float
// and converts to 16-bit; writing makes 16-bit PCM (tests and tools make their sounds with it).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct PcmSound {
  std::vector<std::int16_t> samples;  // interleaved
  int channels = 1;
  int frequency = 44100;
};

// Empty, with the reason in `error`, when the bytes are not a WAV file this reader handles.
std::optional<PcmSound> DecodeWav(const std::uint8_t* bytes, std::size_t size, std::string& error);
std::vector<std::uint8_t> EncodeWav(const PcmSound& sound);

}  // namespace engine
