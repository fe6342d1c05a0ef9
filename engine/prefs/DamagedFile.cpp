#include "engine/prefs/DamagedFile.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <ctime>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

// Two damaged files within one second must not overwrite each other.
fs::path FreeAsideName(const fs::path& file) {
  const std::string stamp = fmt::format("{:%Y%m%dT%H%M%S}Z", fmt::gmtime(std::time(nullptr)));
  fs::path candidate = WithSuffix(file, ".damaged-" + stamp);
  std::error_code ignored;
  for (int n = 2; fs::exists(candidate, ignored) || fs::exists(WithSuffix(candidate, "-wal"), ignored); ++n)
    candidate = WithSuffix(file, fmt::format(".damaged-{}-{}", stamp, n));
  return candidate;
}

}  // namespace

MoveAsideResult MoveDamagedFileAside(const fs::path& file) {
  MoveAsideResult result;
  result.newPath = FreeAsideName(file);
  std::error_code error;
  fs::rename(file, result.newPath, error);
  if (error) {
    result.problem = fmt::format("cannot rename '{}': {}", file.string(), error.message());
    return result;
  }
  // A stale WAL left beside the fresh file would be replayed into it, so a side file that cannot
  // be moved must at least be removed.
  for (const char* side : {"-wal", "-shm"}) {
    const fs::path sideFile = WithSuffix(file, side);
    if (!fs::exists(sideFile, error)) continue;
    fs::rename(sideFile, WithSuffix(result.newPath, side), error);
    if (error && !fs::remove(sideFile, error)) {
      result.problem = fmt::format("cannot move or remove '{}': {}", sideFile.string(), error.message());
      return result;
    }
  }
  result.moved = true;
  return result;
}

}  // namespace engine
