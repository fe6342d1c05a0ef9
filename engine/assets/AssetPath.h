#pragma once
// Asset paths are relative to a root folder and may never leave it: no absolute paths, no "..".
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// The file `relative` names inside `root`; nothing when it is absolute, climbs out with "..",
// or otherwise resolves outside the root (symbolic links included).
std::optional<std::filesystem::path> ConfinedPath(const std::filesystem::path& root,
                                                  std::string_view relative);

}  // namespace engine
