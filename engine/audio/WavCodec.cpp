/*
 * Turns WAV bytes into interleaved 16-bit samples and back. DecodeWav walks the chunks once,
 * noting the format and where the samples lie, and converts after the loop, so the two chunks may
 * come in either order. The small read and write helpers put integers together low byte first,
 * whatever the host's byte order. EncodeWav writes a fixed 44-byte header and then the samples.
 */
#include "engine/audio/WavCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

std::uint32_t Read32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Read16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
void Write32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Write16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

std::optional<PcmSound> DecodeWav(const std::uint8_t* bytes, std::size_t size, std::string& error) {
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return std::nullopt;
  }
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t at = 12;
  while (at + 8 <= size) {
    const std::uint32_t chunkSize = Read32(bytes + at + 4);
    const std::uint8_t* body = bytes + at + 8;
    // The loop condition guarantees the 8 header bytes, so the subtraction cannot wrap. A chunk
    // that claims more than the file holds is cut at the end of the file.
    const std::size_t available = std::min<std::size_t>(chunkSize, size - at - 8);
    if (std::memcmp(bytes + at, "fmt ", 4) == 0 && available >= 16) {
      format = Read16(body);
      channels = Read16(body + 2);
      rate = Read32(body + 4);
      bits = Read16(body + 14);
      // In the extensible form the real format code is the first two bytes of the sub-format at
      // offset 24. A chunk too short for it keeps 0xFFFE and is refused below.
      if (format == kFormatExtensible && available >= 26) format = Read16(body + 24);
    } else if (std::memcmp(bytes + at, "data", 4) == 0) {
      data = body;
      dataSize = available;  // a truncated file keeps what it has
    }
    // Chunks are padded to an even length and the pad byte is not counted: a size of 5 advances by
    // 8 + 5 + 1 = 14.
    at += 8 + static_cast<std::size_t>(chunkSize) + (chunkSize & 1u);
  }
  if (!data) {
    error = "no data chunk";
    return std::nullopt;
  }
  if (channels == 0 || rate == 0) {
    error = "no usable fmt chunk";
    return std::nullopt;
  }
  const bool pcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool floats = format == kFormatFloat && bits == 32;
  if (!pcm && !floats) {
    error = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
    return std::nullopt;
  }
  const std::size_t bytesPerSample = bits / 8u;
  // Integer division drops a partial sample and then a partial frame: 11 bytes of 16-bit stereo
  // hold 5 samples, of which 4 are kept.
  const std::size_t count = dataSize / bytesPerSample / channels * channels;
  PcmSound sound;
  sound.channels = channels;
  sound.frequency = static_cast<int>(rate);
  sound.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* s = data + i * bytesPerSample;
    std::int32_t value = 0;
    if (floats) {
      float f;
      std::memcpy(&f, s, 4);
      // Clamping first keeps loud floats from wrapping in 16 bits; 1.0 becomes 32767 and -1.0
      // becomes -32767.
      value = static_cast<std::int32_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    } else if (bits == 8) {
      // 8-bit WAV samples are unsigned with silence at 128: 128 becomes 0, 0 becomes -32768 and
      // 255 becomes 32512.
      value = (static_cast<std::int32_t>(s[0]) - 128) << 8;
    } else if (bits == 16) {
      value = static_cast<std::int16_t>(Read16(s));
    } else if (bits == 24) {
      // The three bytes fill the top of a 32-bit word, so the sample's sign lands in the top bit.
      // Shifting down by 16 keeps the sign and drops the lowest byte: 00 00 80 becomes -32768.
      value = static_cast<std::int32_t>((static_cast<std::uint32_t>(s[0]) << 8) |
                                        (static_cast<std::uint32_t>(s[1]) << 16) |
                                        (static_cast<std::uint32_t>(s[2]) << 24)) >>
              16;
    } else {
      value = static_cast<std::int32_t>(Read32(s)) >> 16;
    }
    sound.samples[i] = static_cast<std::int16_t>(value);
  }
  return sound;
}

std::vector<std::uint8_t> EncodeWav(const PcmSound& sound) {
  const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: 36 more header bytes plus the samples, so 40
  // for one stereo frame.
  Write32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Write32(out, 16);
  Write16(out, kFormatPcm);
  Write16(out, static_cast<std::uint16_t>(sound.channels));
  Write32(out, static_cast<std::uint32_t>(sound.frequency));
  // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
  Write32(out, static_cast<std::uint32_t>(sound.frequency * sound.channels * 2));
  Write16(out, static_cast<std::uint16_t>(sound.channels * 2));
  Write16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Write32(out, dataBytes);
  for (std::int16_t s : sound.samples) Write16(out, static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace engine
