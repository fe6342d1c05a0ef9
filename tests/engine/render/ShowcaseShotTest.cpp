// Loads the showcase scene into a real OpenGL window (SDL's offscreen driver unless the run names
// another, as the Xvfb run does) and looks at the finished frame as a player would: sky above,
// lit scenery below, a dark panel with readable white text in the top-left corner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "ShotCheck.h"
#include "WindowFixture.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/window/Window.h"
#include "engine/scenes/ProjectSettings.h"
#include "engine/scenes/SceneManager.h"

namespace engine {
namespace {

class ShowcaseShot : public testing::WindowTest {
 protected:
  void SetUp() override {
    world.System<ProjectSettings>();
    if (!OpenWindow(kWidth, kHeight)) return;
    world.System<Input>().SetScreenSize(renderer.screenWidth(), renderer.screenHeight());
  }

  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;
};

TEST_F(ShowcaseShot, ShowsSceneryPanelAndText) {
  LogCapture log;
  ASSERT_TRUE(world.System<SceneManager>().LoadSceneNow("Showcase"));
  for (int i = 0; i < 90; ++i) world.Step(1.0f / 60.0f);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  testing::Shot shot;
  ASSERT_TRUE(renderer.ReadLastFrame(shot.rgba, shot.width, shot.height));
  shot.bottomUp = true;
  ASSERT_EQ(shot.width, kWidth);
  const std::string file = (std::filesystem::current_path() / "showcase_offscreen.png").string();
  EXPECT_TRUE(renderer.Screenshot(file));
  for (const std::string& problem : testing::CheckShowcaseShot(shot))
    ADD_FAILURE() << problem << " (" << file << ")";
  EXPECT_GT(renderer.stats().shadowCasters, 0);
  EXPECT_GT(renderer.stats().staticBatches, 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The game's own `screenshot` output: the Xvfb run of the showcase script names its file here.
TEST(ShowcaseShotFile, GameScreenshotLooksRight) {
  const char* file = std::getenv("BUSGAME_SHOT_FILE");
  if (!file) GTEST_SKIP() << "set BUSGAME_SHOT_FILE to a screenshot of the showcase";
  testing::Shot shot;
  ASSERT_TRUE(shot.Load(file)) << "cannot read " << file;
  for (const std::string& problem : testing::CheckShowcaseShot(shot))
    ADD_FAILURE() << problem << " (" << file << ")";
}

}  // namespace
}  // namespace engine
