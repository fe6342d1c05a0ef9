#pragma once
// What every fuzz target shares: the libFuzzer entry point, quiet logs, a scratch folder and the
// real assets root the inputs are read against.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// The game's assets, so that an input may name real templates, materials and resources.
std::filesystem::path AssetsRoot();
// An empty folder of this process, removed at exit.
std::filesystem::path ScratchFolder();
// Writes `bytes` to `file`, making its folder.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);
// Once per process: registers the game's types (the loaders look them up by name) and silences
// the console log (each input logs its errors, and printing them costs most of a run).
void Prepare();

// Rewrites the last eight bytes as the FNV-1a checksum of all before them, as a saved ghost or
// replay ends, so that an input reaches the checks past the checksum. Shorter inputs are kept.
void Seal(std::string& bytes);

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
