#include "app/AssetsRoot.h"

#include <system_error>

#include <fmt/format.h>

#ifndef BUSGAME_ASSETS_DIR
#define BUSGAME_ASSETS_DIR "assets"
#endif
#ifndef BUSGAME_BUILD_DIR
#define BUSGAME_BUILD_DIR ""
#endif

namespace busgame {
namespace fs = std::filesystem;
namespace {

// share/busgame beside bin/: where the install rules put the assets.
fs::path InstalledAssets(const fs::path& executable) {
  return (executable.parent_path().parent_path() / "share" / "busgame").lexically_normal();
}

bool HoldsProject(const fs::path& root) {
  std::error_code error;
  return fs::is_regular_file(root / "project.json", error);
}

// Whether path lies at or below dir (both absolute and without links).
bool Inside(const fs::path& path, const fs::path& dir) {
  if (dir.empty()) return false;
  const fs::path relative = path.lexically_relative(dir);
  return !relative.empty() && *relative.begin() != "..";
}

fs::path Resolved(const fs::path& path) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : resolved;
}

}  // namespace

AssetsRootPlaces ThisExecutablePlaces() {
  AssetsRootPlaces places;
  std::error_code error;
  places.executable = fs::read_symlink("/proc/self/exe", error);
  places.buildTree = BUSGAME_BUILD_DIR;
  places.sourceAssets = BUSGAME_ASSETS_DIR;
  return places;
}

AssetsRootSearch FindAssetsRoot(const std::string& option, const AssetsRootPlaces& places) {
  AssetsRootSearch search;
  if (!option.empty()) {
    search.root = option;
    return search;
  }
  const fs::path executable = Resolved(places.executable);
  // An installed copy of a build whose source tree is still there must not run from it: the
  // source tree counts only for the executable that still sits in its build tree.
  if (!executable.empty() && Inside(executable, Resolved(places.buildTree))) {
    search.looked.push_back(fmt::format("{} (the source tree of this build)", places.sourceAssets.string()));
    if (HoldsProject(places.sourceAssets)) {
      search.root = places.sourceAssets.string();
      return search;
    }
  }
  if (!executable.empty()) {
    const fs::path installed = InstalledAssets(executable);
    search.looked.push_back(fmt::format("{} (beside the executable {})", installed.string(), executable.string()));
    if (HoldsProject(installed)) search.root = installed.string();
  }
  return search;
}

std::string NoAssetsRootMessage(const AssetsRootSearch& search) {
  std::string places;
  for (const std::string& place : search.looked) places += "\n  " + place;
  if (places.empty()) places = "\n  nowhere: the executable's own path is unknown";
  return fmt::format("cannot find the game's assets (a folder with project.json); looked in:{}\n"
                     "--assets DIR names the assets root to run with",
                     places);
}

}  // namespace busgame
