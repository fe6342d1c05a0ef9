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

fs::path ScratchFolder() {
  struct Folder {
    fs::path path = fs::temp_directory_path() / ("busgame-fuzz-" + std::to_string(::getpid()));
    Folder() {
      fs::remove_all(path);
      fs::create_directories(path);
    }
    ~Folder() {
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

void Prepare() {
  static const bool prepared = [] {
    busgame::RegisterGame();
    engine::Log::SetConsoleEnabled(false);
    return true;
  }();
  (void)prepared;
}

}  // namespace fuzz
