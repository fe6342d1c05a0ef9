// Switching scenes as the game does: at the end of the frame, in the background with progress,
// with a notification, and with the objects marked to survive loads carried across.
#include <gtest/gtest.h>

#include "SceneFixtures.h"
#include "engine/core/Log.h"
#include "engine/scenes/ProjectSettings.h"
#include "engine/scenes/SceneManager.h"

namespace scenetest {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::SceneManager;

class SceneManagerTest : public AssetsRootTest {
 protected:
  // The build list gives Menu index 0, Garage 1 and Track 2. Hidden has a scene file but is not
  // listed, which separates loading by path from loading by name or index. Every test starts in
  // Menu, whose single Wiring makes the creation and destruction counts predictable.
  void SetUp() override {
    Write("project.json", R"({"buildList": ["Menu", "Garage", "Track"], "tags": ["Untagged", "Player"],
      "layers": {"0": "Default", "8": "Track", "9": "IgnoreCollision"},
      "collisionMatrix": {"ignore": [["IgnoreCollision", "Default"]]}, "fixedDeltaTime": 0.01,
      "settings": {"adGameId": "1234567", "adTestMode": true}})");
    Write("scenes/Menu.scene.json", R"({"objects": [{"name": "Menu",
      "components": [{"type": "scenetest::Wiring", "score": 1}]}]})");
    Write("scenes/Garage.scene.json", R"({"objects": [{"name": "Garage"}]})");
    Write("scenes/Track.scene.json",
          R"({"objects": [{"name": "Track", "tag": "Player", "layer": "Track"}]})");
    Write("scenes/Hidden.scene.json", R"({"objects": [{"name": "Hidden"}]})");
    UseRoot();
    ASSERT_TRUE(scenes().LoadSceneNow("Menu"));
  }
  SceneManager& scenes() { return world.System<SceneManager>(); }
};

TEST_F(SceneManagerTest, ProjectSettingsReachTheWorld) {
  auto& project = world.System<engine::ProjectSettings>();
  EXPECT_EQ(scenes().sceneCountInBuildSettings(), 3);
  EXPECT_EQ(project.BuildIndexOf("Track"), 2);
  // An unlisted scene has index -1, even though its file exists.
  EXPECT_EQ(project.BuildIndexOf("Hidden"), -1);
  EXPECT_TRUE(world.tags().Known("Player"));
  EXPECT_EQ(world.layers().NameToLayer("IgnoreCollision"), 9);
  // The matrix names only the pair IgnoreCollision and Default, so layer 9 ignores layer 0 but
  // still collides with layer 8.
  EXPECT_FALSE(world.layers().Collide(9, 0));
  EXPECT_TRUE(world.layers().Collide(9, 8));
  EXPECT_FLOAT_EQ(world.time().fixedDeltaTime(), 0.01f);
  EXPECT_EQ(project.Setting("adGameId"), "1234567");
  EXPECT_TRUE(project.SettingBool("adTestMode"));
  EXPECT_EQ(world.Find("/Menu")->layer(), 0);
}

// This test uses a bare world without an assets root, so the step starts at the default 0.02.
// Every refused value must leave it there.
TEST(ProjectSettingsTest, FixedDeltaTimeOutsideATenthOfAMillisecondToATenthIsRefused) {
  engine::World world;
  auto& project = world.System<engine::ProjectSettings>();
  // 1e-30 passed a "> 0" check, and the first frame then never ended.
  for (const char* refused : {"1e-30", "0.00009", "0.2", "0", "-0.02", "\"0.02\""}) {
    SCOPED_TRACE(refused);
    LogCapture log;
    // The value is pasted in as text, so "\"0.02\"" arrives as a JSON string and is refused for
    // its type, although the number itself would be in range.
    EXPECT_FALSE(project.Apply(nlohmann::json::parse(std::string(R"({"fixedDeltaTime": )") + refused + "}")));
    // The capture is created anew for each value, so the count covers this one call.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(
        log.Contains("project.json: \"fixedDeltaTime\" must be a number of seconds from 0.0001 to 0.1"));
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime(), 0.02f);
  }
  // Both limits are accepted. JSON stores these floats as doubles, where 0.1f is slightly above
  // 0.1 and 0.0001f slightly below 0.0001, so a range check against the double limits would refuse
  // both.
  for (float accepted : {0.0001f, 0.1f}) {
    EXPECT_TRUE(project.Apply(nlohmann::json{{"fixedDeltaTime", accepted}}));
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime(), accepted);
  }
}

TEST_F(SceneManagerTest, LoadSceneSwitchesAtTheEndOfTheFrameAndNotifies) {
  std::vector<std::string> loaded;
  // The listener is added after SetUp() has loaded Menu, so that load is not in the list.
  const int listener =
      scenes().AddSceneLoadedListener([&](engine::Scene& scene) { loaded.push_back(scene.name()); });
  scenes().LoadScene("Track");
  EXPECT_EQ(scenes().activeSceneName(), "Menu") << "the switch waits for the end of the frame";
  world.Step(0.02f);
  EXPECT_EQ(scenes().activeSceneName(), "Track");
  EXPECT_EQ(scenes().activeSceneBuildIndex(), 2);
  EXPECT_EQ(world.Find("/Menu"), nullptr);
  EXPECT_EQ(world.Find("/Track")->layer(), 8);
  // The one destroyed Wiring is Menu's; Track has none.
  EXPECT_EQ(Wiring::destroyed, 1);

  scenes().LoadScene(1);
  world.Step(0.02f);
  EXPECT_EQ(scenes().activeSceneName(), "Garage");
  // Once removed, the listener must not hear of the Hidden load, so the final list ends with
  // Garage.
  scenes().RemoveSceneLoadedListener(listener);
  scenes().LoadSceneByPath("Hidden");  // not in the build list: only by path
  world.Step(0.02f);
  EXPECT_EQ(scenes().activeSceneName(), "Hidden");
  EXPECT_EQ(scenes().activeSceneBuildIndex(), -1);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Track", "Garage"}));
}

// Three requests fail in three ways: a scene that exists but is unlisted, an index beyond the last
// one (2), and an unknown name. Each logs one error. The asynchronous call still returns an
// operation, which ends with both isDone and failed set, so code that waits on isDone does not
// wait forever.
TEST_F(SceneManagerTest, ScenesOutsideTheBuildListAreRefused) {
  LogCapture log;
  scenes().LoadScene("Hidden");
  scenes().LoadScene(7);
  auto operation = scenes().LoadSceneAsync("Nowhere");
  world.Step(0.02f);
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_TRUE(operation->isDone);
  EXPECT_TRUE(operation->failed);
  EXPECT_EQ(scenes().activeSceneName(), "Menu");
}

TEST_F(SceneManagerTest, LoadSceneAsyncReportsProgressOnSeveralFramesBeforeItIsDone) {
  auto operation = scenes().LoadSceneAsync("Track");
  std::vector<float> progress;
  // The limit of 20 frames makes a stuck load fail the test instead of hanging it. Progress is
  // read before each step, so the last sample comes from just before the frame that switches
  // scenes.
  for (int frame = 0; frame < 20 && !operation->isDone; ++frame) {
    progress.push_back(operation->progress);
    EXPECT_EQ(scenes().activeSceneName(), "Menu");
    world.Step(0.02f);
  }
  ASSERT_TRUE(operation->isDone);
  EXPECT_FALSE(operation->failed);
  EXPECT_EQ(scenes().activeSceneName(), "Track");
  int between = 0;
  for (std::size_t i = 0; i < progress.size(); ++i) {
    // Progress stays at or below 0.9 until the switch and never goes back.
    EXPECT_LE(progress[i], 0.9f);
    if (i > 0) {
      EXPECT_GE(progress[i], progress[i - 1]);
    }
    // Samples of 0, 0.45 and 0.9 would count as two here, since the starting 0 is left out.
    if (progress[i] > 0 && progress[i] < 1) ++between;
  }
  EXPECT_GE(between, 2) << "progress is seen on at least two frames";
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
}

TEST_F(SceneManagerTest, AsyncLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
  auto operation = scenes().LoadSceneAsync("Garage");
  operation->allowSceneActivation = false;
  // Ten frames are more than the load needs, so it is the flag alone that holds it at 0.9. Once
  // the flag is set, a single step completes the switch.
  for (int frame = 0; frame < 10; ++frame) world.Step(0.02f);
  EXPECT_FLOAT_EQ(operation->progress, 0.9f);
  EXPECT_FALSE(operation->isDone);
  EXPECT_EQ(scenes().activeSceneName(), "Menu");
  operation->allowSceneActivation = true;
  world.Step(0.02f);
  EXPECT_TRUE(operation->isDone);
  EXPECT_EQ(scenes().activeSceneName(), "Garage");
}

// The test changes registered, unregistered and reference members, then goes through one ordinary
// and one asynchronous load. The same object has to stay alive throughout: a rebuilt one would
// lose `working` and raise the creation count.
TEST_F(SceneManagerTest, ObjectsMarkedToSurviveKeepTheirValuesAcrossLoads) {
  engine::SceneObject* menu = world.Find("/Menu");
  auto* wiring = menu->GetComponent<Wiring>();
  wiring->score = 42;
  wiring->working = 7;
  wiring->sibling = menu;
  world.DontDestroyOnLoad(*menu);

  scenes().LoadScene("Track");
  world.Step(0.02f);
  auto async = scenes().LoadSceneAsync("Garage");
  for (int frame = 0; frame < 10 && !async->isDone; ++frame) world.Step(0.02f);
  ASSERT_EQ(scenes().activeSceneName(), "Garage");

  engine::SceneObject* kept = world.Find("/Menu");
  // The addresses must match, which is also what keeps the `wiring` pointer usable below.
  ASSERT_EQ(kept, menu);
  EXPECT_EQ(wiring->score, 42);
  EXPECT_EQ(wiring->working, 7);
  EXPECT_EQ(wiring->sibling.get(), menu);
  EXPECT_EQ(Wiring::created, 1);
  EXPECT_EQ(Wiring::destroyed, 0);
  EXPECT_EQ(world.Find("/Track"), nullptr);

  // The next scene may refer to what was kept, but never to the scene it replaces.
  Write("scenes/Pit.scene.json", R"({"objects": [{"name": "Pit", "components": [
    {"type": "scenetest::Wiring", "outside": {"ref": "/Menu"}}]}]})");
  // LoadSceneNow() accepts Pit although it is not in the build list.
  ASSERT_TRUE(scenes().LoadSceneNow("Pit"));
  EXPECT_EQ(world.Find("/Pit")->GetComponent<Wiring>()->outside.get(), menu);
  Write("scenes/Back.scene.json", R"({"objects": [{"name": "Back", "components": [
    {"type": "scenetest::Wiring", "outside": {"ref": "/Pit"}}]}]})");
  LogCapture log;
  // Pit is still the active scene when Back is requested, yet its objects do not count as targets,
  // so the reference fails and the load is refused.
  EXPECT_FALSE(scenes().LoadSceneNow("Back"));
  EXPECT_TRUE(log.Contains("resolves to nothing"));
}

}  // namespace
}  // namespace scenetest
