// A scene or template with a mistake is refused whole, with one error that names the file, the
// object and the field, and the world stays as it was.
#include <gtest/gtest.h>

#include <fstream>

#include "SceneFixtures.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/scenes/Instantiate.h"
#include "engine/scenes/SceneManager.h"

namespace scenetest {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Starts each test from a world that holds the good scene Depot, so a refused load can be seen to
// leave Depot active and its objects in place.
class BadSceneTest : public AssetsRootTest {
 protected:
  void SetUp() override {
    Write("scenes/Depot.scene.json",
          R"({"objects": [{"name": "Depot", "components": [{"type": "scenetest::Wiring", "score": 1}]}]})");
    UseRoot();
    ASSERT_TRUE(world.System<engine::SceneManager>().LoadSceneNow("Depot"));
    // Reset after the load, because Depot has a Wiring of its own; from here the counter shows
    // only what a refused file woke.
    Wiring::created = 0;
  }

  // The names of every object in every scene, to show that nothing came or went.
  std::vector<std::string> Everything() const {
    // Entries carry the scene's name, so a root that ended up in another scene counts as a change
    // too.
    std::vector<std::string> names;
    for (const auto& scene : world.scenes())
      for (const auto& root : scene->roots()) names.push_back(scene->name() + ":" + root->Path());
    return names;
  }
};

// Takes the earliest error in the log. With none logged the text is empty, and the searches for
// message parts then fail as ordinary expectations.
std::string FirstError(const LogCapture& log) {
  for (const auto& entry : log.entries())
    if (entry.level == LogLevel::Error) return entry.text;
  return {};
}

struct BadCase {
  const char* what;
  const char* object;  // the bad object entry, placed after a good one
  // Each part must occur somewhere in the single error; their order is not checked.
  std::vector<const char*> message;
};

TEST_F(BadSceneTest, EachMistakeIsOneErrorNamingFileObjectAndFieldAndLeavesTheWorldUnchanged) {
  // Every entry has a root called Race with one mistake. In the dangling case parts[0] resolves
  // and parts[1] does not, so the error has to give the index as well as the field.
  const BadCase cases[] = {
      {"unknown type",
       R"({"name": "Race", "children": [{"name": "Manager", "components": [{"type": "scenetest::Wirring"}]}]})",
       {"scenes/Broken.scene.json", "'/Race/Manager'", "unknown component type 'scenetest::Wirring'"}},
      {"unknown field",
       R"({"name": "Race", "children": [{"name": "Manager",
           "components": [{"type": "scenetest::Wiring", "scroe": 3}]}]})",
       {"scenes/Broken.scene.json", "'/Race/Manager'", "scenetest::Wiring", "'scroe'", "unknown field"}},
      {"wrong kind",
       R"({"name": "Race", "children": [{"name": "Manager",
           "components": [{"type": "scenetest::Wiring", "score": "three"}]}]})",
       {"scenes/Broken.scene.json", "'/Race/Manager'", "field 'score'", "expected an int, found a string"}},
      {"dangling reference",
       R"({"name": "Race", "children": [{"name": "Manager",
           "components": [{"type": "scenetest::Wiring", "parts": [{"ref": "/Race"}, {"ref": "/Race/Nowhere"}]}]}]})",
       {"scenes/Broken.scene.json", "'/Race/Manager'", "field 'parts[1]'", "/Race/Nowhere",
        "resolves to nothing"}},
      {"bad transform",
       R"({"name": "Race", "transform": {"position": [1, "x", 3]}})",
       {"scenes/Broken.scene.json", "'/Race'", "\"position\" must be [x, y, z]"}},
      {"missing template",
       R"({"template": "templates/Nowhere", "name": "Race"})",
       {"scenes/Broken.scene.json", "'/Race'", "templates/Nowhere"}},
  };
  const auto before = Everything();
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Good points at /Race, which comes after it in the file, so that reference resolves and the
    // mistake under test is the only one. A loader that built objects as it read them would have
    // made Good before reaching the mistake.
    Write("scenes/Broken.scene.json", std::string(R"({"objects": [{"name": "Good", "components": [
      {"type": "scenetest::Wiring", "sibling": {"ref": "/Race"}}]}, )") +
                                          c.object + "]}");
    LogCapture log;
    EXPECT_FALSE(world.System<engine::SceneManager>().LoadSceneNow("Broken"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string error = FirstError(log);
    for (const char* part : c.message)
      EXPECT_NE(error.find(part), std::string::npos) << part << " in: " << error;
    EXPECT_EQ(Everything(), before);
    EXPECT_EQ(world.activeScene().name(), "Depot");
    EXPECT_EQ(Wiring::created, 0) << "nothing of a refused file may wake up";
  }
}

TEST_F(BadSceneTest, SwitchingToABrokenSceneAtTheEndOfAFrameKeepsTheCurrentOne) {
  Write("project.json", R"({"buildList": ["Depot", "Broken"]})");
  Write("scenes/Broken.scene.json", R"({"objects": [{"name": "Race", "components": [{"type": "Nope"}]}]})");
  UseRoot();
  LogCapture log;
  // This only asks for the switch; Step below carries it out, so the error appears during the step
  // and Depot must survive it.
  world.System<engine::SceneManager>().LoadScene("Broken");
  world.Step(0.02f);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(world.activeScene().name(), "Depot");
  EXPECT_NE(world.Find("/Depot"), nullptr);
}

TEST_F(BadSceneTest, ABrokenTemplateClonesNothing) {
  Write("templates/Bad.json", R"({"name": "Bad", "children": [{"name": "Part",
    "components": [{"type": "scenetest::Wiring", "sibling": {"ref": "/Bad/Missing"}}]}]})");
  auto bad = world.System<engine::AssetDatabase>().LoadTemplate("templates/Bad");
  // The template itself loads: the broken reference to /Bad/Missing is reported when a clone is
  // made, so the log capture starts after this.
  ASSERT_NE(bad, nullptr);
  const auto before = Everything();
  LogCapture log;
  EXPECT_EQ(engine::Instantiate(world, bad, engine::Vector3{}, engine::Quaternion::identity()), nullptr);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  const std::string error = FirstError(log);
  EXPECT_NE(error.find("templates/Bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find("'/Bad/Part'"), std::string::npos) << error;
  EXPECT_NE(error.find("field 'sibling'"), std::string::npos) << error;
  EXPECT_EQ(Everything(), before);
  EXPECT_EQ(Wiring::created, 0);
}

TEST_F(BadSceneTest, SceneNamesThatAreNotPlainFileNamesLoadNothing) {
  // "sub/Depot" ends in the name of a scene that exists, yet the folder in front is enough to have
  // it refused.
  for (const char* name : {"../project", "/etc/passwd", "sub/Depot", ""}) {
    SCOPED_TRACE(name);
    LogCapture log;
    EXPECT_FALSE(world.System<engine::SceneManager>().LoadSceneNow(name));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(world.activeScene().name(), "Depot");
  }
}

// A chain of `levels` objects, each the only child of the one above.
std::string Chain(int levels) {
  std::string json = R"({"objects": [)";
  // Chain(3) runs each loop twice: two N objects open, Leaf sits inside as the third level, and
  // two closings follow. The loops must agree or the JSON is malformed.
  for (int i = 1; i < levels; ++i) json += R"({"name": "N", "children": [)";
  json += R"({"name": "Leaf"})";
  for (int i = 1; i < levels; ++i) json += "]}";
  return json + "]}";
}

TEST_F(BadSceneTest, ChildrenNestedPastTheLimitAreOneErrorNotACrash) {
  Write("scenes/Deep.scene.json", Chain(256));
  // The deepest allowed chain loads and becomes the active scene, which is why the refusals below
  // expect Deep and not Depot.
  EXPECT_TRUE(world.System<engine::SceneManager>().LoadSceneNow("Deep")) << "256 levels are allowed";
  // 20000 levels overflowed the stack, and 10000 took seconds building ever longer paths.
  for (int levels : {257, 20000}) {
    SCOPED_TRACE(levels);
    Write("scenes/Deeper.scene.json", Chain(levels));
    LogCapture log;
    EXPECT_FALSE(world.System<engine::SceneManager>().LoadSceneNow("Deeper"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    // The closing quote after /N matters: the error names the outermost object, not a path with
    // hundreds of steps.
    EXPECT_NE(FirstError(log).find("scenes/Deeper.scene.json: object '/N'"), std::string::npos)
        << FirstError(log);
    EXPECT_NE(FirstError(log).find("more than 256 levels"), std::string::npos) << FirstError(log);
    EXPECT_EQ(world.activeScene().name(), "Deep");
  }
}

TEST_F(BadSceneTest, NamesNoPathCanReachLoadWithOneWarningEach) {
  // Two roots called Stop share one path, Bus/Stop contains the path separator, and the last name
  // holds a zero character, which the raw string leaves as a JSON escape for the parser to decode.
  Write("scenes/Odd.scene.json", R"({"objects": [{"name": "Stop"}, {"name": "Stop"},
    {"name": "Bus/Stop"}, {"name": "Hidden", "children": [{"name": "Nul\u0000Name"}]}]})");
  LogCapture log;
  ASSERT_TRUE(world.System<engine::SceneManager>().LoadSceneNow("Odd"));
  std::vector<std::string> warnings;
  for (const auto& entry : log.entries())
    if (entry.level == LogLevel::Warning) warnings.push_back(entry.text);
  // Ends the test on a mismatch, because the entries are indexed below.
  ASSERT_EQ(warnings.size(), 3u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  for (const std::string& warning : warnings)
    EXPECT_EQ(warning.rfind("scenes/Odd.scene.json: ", 0), 0u) << warning;
  EXPECT_NE(warnings[0].find("root objects are named 'Stop'"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("\"/Bus/Stop\""), std::string::npos) << warnings[1];
  EXPECT_NE(warnings[2].find("\"/Hidden/Nul\\u0000Name\""), std::string::npos) << warnings[2];
}

TEST_F(BadSceneTest, AnUnreadableSceneFileIsNotCalledMissing) {
  Write("scenes/Locked.scene.json", R"({"objects": []})");
  const auto file = root / "scenes/Locked.scene.json";
  std::filesystem::permissions(file, std::filesystem::perms::none);
  // Root ignores permission bits, so the file is opened once to see whether the lock took effect;
  // without it the load would not meet an unreadable file.
  if (std::ifstream(file).good()) GTEST_SKIP() << "this user reads every file (root)";
  LogCapture log;
  EXPECT_FALSE(world.System<engine::SceneManager>().LoadSceneNow("Locked"));
  EXPECT_NE(FirstError(log).find("cannot read"), std::string::npos) << FirstError(log);
}

}  // namespace
}  // namespace scenetest
