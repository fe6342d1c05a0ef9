#pragma once
// Where a run finds its assets: --assets when given; else, for an executable inside the build
// tree it was built in, that source tree's assets/; else the installed share/busgame/ beside the
// executable's bin/. A place counts when it holds a project.json.
#include <filesystem>
#include <string>
#include <vector>

namespace busgame {

// The places a lookup may try, as this executable knows them.
struct AssetsRootPlaces {
  std::filesystem::path executable;    // the running executable
  std::filesystem::path buildTree;     // the build tree it was built in
  std::filesystem::path sourceAssets;  // the assets/ of the source tree it was built from
};

struct AssetsRootSearch {
  std::string root;                 // empty when no place held the assets
  std::vector<std::string> looked;  // every place tried, in order, with why it was tried
  bool found() const { return !root.empty(); }
};

// The places of this executable: its own path, and the build and source trees it came from.
AssetsRootPlaces ThisExecutablePlaces();

// --assets (option) is taken as given; the other places only when they hold a project.json.
AssetsRootSearch FindAssetsRoot(const std::string& option, const AssetsRootPlaces& places);

// The message for a search that found nothing: where it looked and how to name a root.
std::string NoAssetsRootMessage(const AssetsRootSearch& search);

}  // namespace busgame
