// Where a run finds its assets: --assets, else the source tree of an executable still in its build
// tree, else share/busgame beside bin/; and a message that names every place tried.
#include "app/AssetsRoot.h"

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace busgame {
namespace {

namespace fs = std::filesystem;
using engine::testing::TempFolder;
using engine::testing::WriteBytes;

// A machine with a source tree and its build tree; an executable somewhere, with or without
// assets beside its bin/.
struct Machine {
  TempFolder temp;
  fs::path source() const { return temp.path() / "src" / "assets"; }
  fs::path build() const { return temp.path() / "src" / "build"; }
  // The order matters: executable, build tree, source assets.
  AssetsRootPlaces places(const fs::path& executable) const { return {executable, build(), source()}; }
};

fs::path Beside(const fs::path& executable) {
  // Two steps up from the file, then down: prefix/bin/busgame gives prefix/share/busgame.
  return executable.parent_path().parent_path() / "share" / "busgame";
}

// Makes a folder count as an assets root; a project.json with an empty object is enough for the
// search.
void Holds(const fs::path& root) {
  fs::create_directories(root);
  WriteBytes(root / "project.json", "{}");
}

TEST(AssetsRoot, EachPlaceIsTriedInTurn) {
  enum class Found { Source, Beside, Nothing };
  struct Case {
    const char* what;
    const char* executable;  // below the machine's folder
    bool sourceHolds, besideHolds;
    Found expected;
  };
  // Being inside the build tree decides whether the source tree is tried at all. The last case
  // needs a comparison by whole path components, since "src/build-old" starts with the text
  // "src/build".
  const Case cases[] = {
      {"the build's executable runs from the source tree", "src/build/app/busgame", true, true, Found::Source},
      {"the build's executable without a source tree", "src/build/app/busgame", false, true, Found::Beside},
      {"an installed copy runs from its own assets", "prefix/bin/busgame", true, true, Found::Beside},
      {"an installed copy never falls back on the source tree", "prefix/bin/busgame", true, false, Found::Nothing},
      {"a folder named like the build tree is not inside it", "src/build-old/bin/busgame", true, false,
       Found::Nothing},
  };
  for (const Case& c : cases) {
    // A new temporary folder per case, so assets made for one case cannot be found by the next.
    Machine machine;
    const fs::path executable = machine.temp.path() / c.executable;
    if (c.sourceHolds) Holds(machine.source());
    if (c.besideHolds) Holds(Beside(executable));
    const AssetsRootSearch search = FindAssetsRoot("", machine.places(executable));
    // The path beside the executable is normalised to match the form the search returns. An empty
    // path stands for nothing found.
    const fs::path expected = c.expected == Found::Source   ? machine.source()
                              : c.expected == Found::Beside ? Beside(executable).lexically_normal()
                                                            : fs::path();
    EXPECT_EQ(fs::path(search.root), expected) << c.what;
    EXPECT_EQ(search.found(), c.expected != Found::Nothing) << c.what;
  }
}

TEST(AssetsRoot, TheOptionWinsAsGiven) {
  Machine machine;
  Holds(machine.source());
  const AssetsRootSearch search =
      FindAssetsRoot("elsewhere/assets", machine.places(machine.build() / "app" / "busgame"));
  // The test never creates this folder, and the source tree does hold assets, yet the option comes
  // back unchanged and no place is looked at.
  EXPECT_EQ(search.root, "elsewhere/assets");
  EXPECT_TRUE(search.looked.empty());
}

TEST(AssetsRoot, FindingNothingNamesEveryPlaceTriedInOrder) {
  // Holds is not called here, so both places are tried and both fail.
  Machine machine;
  const fs::path executable = machine.build() / "app" / "busgame";
  const AssetsRootSearch search = FindAssetsRoot("", machine.places(executable));
  ASSERT_FALSE(search.found());
  const std::string message = NoAssetsRootMessage(search);
  const auto source = message.find(machine.source().string() + " (the source tree of this build)");
  const auto beside = message.find(Beside(executable).lexically_normal().string() + " (beside the executable");
  EXPECT_NE(source, std::string::npos) << message;
  EXPECT_NE(beside, std::string::npos) << message;
  // Compares offsets in the message, which means something only because both were checked against
  // npos above: npos is the largest value and would pass as "later".
  EXPECT_LT(source, beside) << message;
  EXPECT_NE(message.find("--assets DIR"), std::string::npos) << message;

  // With all places empty there is no executable path to start from, and the message has to say
  // so.
  const AssetsRootSearch unknown = FindAssetsRoot("", {});
  EXPECT_FALSE(unknown.found());
  EXPECT_NE(NoAssetsRootMessage(unknown).find("the executable's own path is unknown"), std::string::npos);
}

}  // namespace
}  // namespace busgame
