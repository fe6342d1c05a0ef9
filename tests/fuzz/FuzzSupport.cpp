/*
 * Helpers for fuzz runs: folder paths, file writing, a hash trailer for byte buffers and one-time
 * game set-up.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <fstream>

#include "app/GameRegistration.h"
#include "engine/core/Log.h"

namespace fuzz {
namespace fs = std::filesystem;

fs::path AssetsRoot() {
  return fs::path(BUSGAME_SOURCE_DIR) / "assets";
}

// The process id keeps parallel runs apart. The folder is emptied on the first call and removed at
// normal exit.
fs::path ScratchFolder() {
  struct Folder {
    fs::path path = fs::temp_directory_path() / ("busgame-fuzz-" + std::to_string(::getpid()));
    Folder() {
      fs::remove_all(path);
      fs::create_directories(path);
    }
    ~Folder() {
      // The overload with an error code does not throw on a failed removal, which in a destructor
      // would end the program.
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  };
  static const Folder folder;
  return folder.path;
}

void WriteFile(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Overwrites the last eight bytes with a hash of those before them, lowest byte first. Shorter
// buffers stay unchanged.
void Seal(std::string& bytes) {
  if (bytes.size() < 8) return;
  std::uint64_t hash = 1469598103934665603ull;
  for (std::size_t i = 0; i < bytes.size() - 8; ++i)
    hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
  for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<char>((hash >> (8 * i)) & 0xff);
}

void Prepare() {
  // A static initialiser runs once, so repeated calls do not register the game again.
  static const bool prepared = [] {
    busgame::RegisterGame();
    engine::Log::SetConsoleEnabled(false);
    return true;
  }();
  (void)prepared;
}

}  // namespace fuzz
