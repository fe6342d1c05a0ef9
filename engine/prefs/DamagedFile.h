#pragma once
// Keeps a damaged preference file for inspection instead of deleting it, so that a fresh store
// can take its place at the original path.
#include <filesystem>
#include <string>

namespace engine {

struct MoveAsideResult {
  bool moved = false;
  std::filesystem::path newPath;  // "<file>.damaged-<UTC time>" in the same folder
  std::string problem;            // why the move failed
};

// Moves the file and its -wal / -shm side files to "<file>.damaged-<UTC time>[-wal|-shm]".
MoveAsideResult MoveDamagedFileAside(const std::filesystem::path& file);

}  // namespace engine
