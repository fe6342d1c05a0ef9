// Resources load by path from the resources folder only; nothing outside it is ever read.
#include "engine/assets/Resources.h"

#include <gtest/gtest.h>

#include "AssetsFixture.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"

namespace assetstest {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Resources;

// Puts two files inside the resources folder and two outside it: one beside it under the assets
// root, one a level higher in base. The outer files really exist, so a null result for a path
// leading to them means a refusal and not just a missing file.
class ResourcesTest : public AssetsFixture {
 protected:
  void SetUp() override {
    Write("resources/RacerNames.txt", "Ada\nBo\nCy\n");
    Write("resources/PlayerVehicles/Bus.json", R"({"name": "Bus"})");
    Write("templates/Secret.json", R"({"name": "Secret"})");
    Write("passwd.json", R"({"name": "Outside"})", base);
  }
};

TEST_F(ResourcesTest, LoadsTextAndTemplatesByPathOnceForTheRun) {
  auto names = Resources::Load<engine::TextAsset>(world, "RacerNames");
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->text, "Ada\nBo\nCy\n");
  // Names are relative to the resources folder and carry no extension; the requested type decides
  // between .txt and .json.
  auto bus = Resources::Load<engine::Template>(world, std::string("PlayerVehicles/") + "Bus");
  ASSERT_NE(bus, nullptr);
  EXPECT_EQ(bus->root["name"], "Bus");
  EXPECT_EQ(Resources::Load<engine::Template>(world, "PlayerVehicles/Bus"), bus);
}

TEST_F(ResourcesTest, PathsThatLeaveTheResourcesFolderLoadNothing) {
  // With this link, Escape/passwd contains no .. at all and still ends at base/passwd.json, so
  // looking at the text of the path is not enough to catch it.
  std::filesystem::create_directory_symlink(base, root / "resources" / "Escape");
  const char* paths[] = {
      "PlayerVehicles/../../etc/passwd",
      "PlayerVehicles/../../../passwd",
      "../templates/Secret",
      "/etc/passwd",
      "Escape/passwd",  // a link inside the folder that points out of it
      "",
  };
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    LogCapture log;
    EXPECT_EQ(Resources::Load<engine::Template>(world, path), nullptr);
    EXPECT_EQ(Resources::Load<engine::TextAsset>(world, path), nullptr);
    // One error for each of the two loads above.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
  }
  LogCapture log;
  EXPECT_EQ(Resources::Load<engine::Template>(world, "PlayerVehicles/Tram"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "a missing resource is one error";
  EXPECT_TRUE(log.Contains("resources/PlayerVehicles/Tram"));
}

}  // namespace
}  // namespace assetstest
