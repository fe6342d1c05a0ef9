/*
 * Runs automation scripts against a small headless game and checks the exit code, the printed
 * output and the diagnostics. The runner reaches the game through the AutomationHost interface,
 * which a fake host implements over a real World with a few probe objects. Each Run call builds a
 * new runner on the same host, so clock, touches and object state carry over between calls within
 * a test, while the two text streams hold the latest run alone. A script that does not parse, one
 * that fails while running and one that succeeds end with different codes, and the tests rely on
 * that.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/automation/AutomationHost.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/automation/StaticMembers.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/AutomationProbe.h"

namespace engine {
namespace {

using busgame_test::AutomationProbe;
using busgame_test::HostListener;

// A headless game of two probes: /Race/Probe (tagged Player) and /Race/Other, whose partner and
// buddy references point at each other.
class FakeHost : public AutomationHost {
 public:
  FakeHost() {
    // CreateObject is given no scene, so the scene is made active before the objects are created.
    world_.SetActiveScene(world_.CreateScene("Race"));
    SceneObject& race = world_.CreateObject("Race");
    SceneObject& probeObject = world_.CreateObject("Probe", &race.transform());
    probeObject.set_tag("Player");
    probe = &probeObject.AddComponent<AutomationProbe>();
    // Shares an object with the first probe, so that one host message has two components to reach.
    listener = &probeObject.AddComponent<HostListener>();
    SceneObject& otherObject = world_.CreateObject("Other", &race.transform());
    other = &otherObject.AddComponent<AutomationProbe>();
    hidden = &world_.CreateObject("Hidden", &race.transform());
    // Inactive objects can still be found by path, unlike lookups by tag or by host name, which
    // ask for active ones.
    hidden->SetActive(false);
    // These references are set on the first probe and lead to the other object. The other probe's
    // own partner stays null, and later cases depend on reading it as null.
    probe->partner = other;
    probe->buddy = &otherObject;
    probe->scores = {3, 4};
    probe->ranks = {{"Ann", 0.5f}, {"Bob", 0.25f}};
    other->label = "other";
  }
  World& world() override { return world_; }
  // Returning false is how the runner learns that the game has ended, so the quit request is
  // looked at after the step that may have raised it.
  bool StepFrame() override {
    world_.Step(frameDt);
    return !world_.quitRequested();
  }
  // One name is set aside to fail. Any other gives a new empty scene, followed by one frame.
  bool LoadScene(const std::string& name, std::string& error) override {
    if (name == "Missing") {
      error = "there is no scene 'Missing'";
      return false;
    }
    world_.SetActiveScene(world_.CreateScene(name));
    StepFrame();
    return true;
  }
  // Always fails, so the tests can check that a host's error text reaches the diagnostics without
  // drawing anything.
  bool Screenshot(const std::string&, std::string& error) override {
    error = "no GPU";
    return false;
  }

  World world_;
  // Seconds per frame, 60 frames a second unless a test changes it; read afresh at each step.
  float frameDt = 1.0f / 60.0f;
  // These pointers own nothing. They lead to objects inside world_ and are good for as long as
  // those objects exist.
  AutomationProbe* probe = nullptr;
  AutomationProbe* other = nullptr;
  HostListener* listener = nullptr;
  SceneObject* hidden = nullptr;
};

class ScriptRunnerTest : public ::testing::Test {
 protected:
  int Run(const std::string& script) {
    // Emptying both streams first lets a test compare the whole output of its latest run.
    out.str("");
    diagnostics.str("");
    ScriptRunner runner(host, out, diagnostics);
    return runner.Run(script);
  }
  FakeHost host;
  std::ostringstream out, diagnostics;
};

// A get line prints the address just as it was written, then the value. Strings come in quotes,
// enums by name, and a reference as the path of the object it leads to, even when it refers to a
// component.
TEST_F(ScriptRunnerTest, GetPrintsEveryKindOfMember) {
  ASSERT_EQ(Run("get /Race/Probe:AutomationProbe.count\n"
                "get /Race/Probe:AutomationProbe.label\n"
                "get /Race/Probe:AutomationProbe.mode\n"
                "get /Race/Probe:AutomationProbe.offset\n"
                "get /Race/Probe:AutomationProbe.scores\n"
                "get /Race/Probe:AutomationProbe.scores[1]\n"
                "get /Race/Probe:AutomationProbe.ranks[0].name\n"
                "get /Race/Probe:AutomationProbe.best\n"
                "get /Race/Probe:AutomationProbe.partner\n"
                "get /Race/Probe:AutomationProbe.partner.label\n"
                "get /Race/Probe:AutomationProbe.buddy.name\n"
                "get /Race/Probe:AutomationProbe.buddy.AutomationProbe.label\n"
                "get /Race/Other:AutomationProbe.partner\n"
                "get tag:Player:SceneObject.name\n"
                "get type:HostListener:SceneObject.layer\n"
                "get /Race/Hidden:SceneObject.active\n"
                "get /Race/Probe:Transform.position\n"
                "get /Race/Probe:Transform.position.y\n"
                "get /Race/Probe:AutomationProbe.enabled\n"
                "get /Race/Probe:Transform.parent\n"
                "get /Race/Probe:Transform.parent.name\n"),
            kScriptSucceeded)
      << diagnostics.str();
  // The addresses go through list elements, object references and components of the referred
  // object. A null reference prints as null when it is the last step; going on through one is an
  // error, covered with the missing targets below.
  EXPECT_EQ(out.str(),
            "/Race/Probe:AutomationProbe.count = 0\n"
            "/Race/Probe:AutomationProbe.label = \"\"\n"
            "/Race/Probe:AutomationProbe.mode = Idle\n"
            "/Race/Probe:AutomationProbe.offset = (0, 0, 0)\n"
            "/Race/Probe:AutomationProbe.scores = [3, 4]\n"
            "/Race/Probe:AutomationProbe.scores[1] = 4\n"
            "/Race/Probe:AutomationProbe.ranks[0].name = \"Ann\"\n"
            "/Race/Probe:AutomationProbe.best = {name: \"\", completion: 0}\n"
            "/Race/Probe:AutomationProbe.partner = /Race/Other\n"
            "/Race/Probe:AutomationProbe.partner.label = \"other\"\n"
            "/Race/Probe:AutomationProbe.buddy.name = \"Other\"\n"
            "/Race/Probe:AutomationProbe.buddy.AutomationProbe.label = \"other\"\n"
            "/Race/Other:AutomationProbe.partner = null\n"
            "tag:Player:SceneObject.name = \"Probe\"\n"
            "type:HostListener:SceneObject.layer = 0\n"
            "/Race/Hidden:SceneObject.active = false\n"
            "/Race/Probe:Transform.position = (0, 0, 0)\n"
            "/Race/Probe:Transform.position.y = 0\n"
            "/Race/Probe:AutomationProbe.enabled = true\n"
            "/Race/Probe:Transform.parent = /Race\n"
            "/Race/Probe:Transform.parent.name = \"Race\"\n");
}

TEST_F(ScriptRunnerTest, SetWritesFieldsPropertiesAndNestedMembers) {
  ASSERT_EQ(Run("set /Race/Probe:AutomationProbe.label two words\n"
                "set /Race/Probe:AutomationProbe.mode Racing\n"
                "set /Race/Probe:AutomationProbe.offset (1, 2, 3)\n"
                "set /Race/Probe:AutomationProbe.offset.y 5\n"
                "set /Race/Probe:AutomationProbe.doubled 10\n"
                "set /Race/Probe:AutomationProbe.scores[0] 9\n"
                "set /Race/Probe:AutomationProbe.ranks[1].completion 0.75\n"
                "set /Race/Probe:AutomationProbe.partner.speed 2.5\n"
                "set /Race/Other:AutomationProbe.partner /Race/Probe\n"
                "set /Race/Probe:AutomationProbe.buddy null\n"
                "set /Race/Probe:Transform.position (0, 1, 0)\n"
                "set /Race/Hidden:SceneObject.active true\n"),
            kScriptSucceeded)
      << diagnostics.str();
  // The rest of the line is the value, so two words need no quotes.
  EXPECT_EQ(host.probe->label, "two words");
  EXPECT_EQ(host.probe->mode, busgame_test::ProbeMode::Racing);
  // The vector was first written whole as (1, 2, 3), then its y alone became 5; x and z must
  // survive that.
  EXPECT_EQ(host.probe->offset, (Vector3{1, 5, 3}));
  // The script wrote 10 to the property `doubled`, which has no storage of its own here but shows
  // up as 5 in count.
  EXPECT_EQ(host.probe->count, 5);
  EXPECT_EQ(host.probe->scores[0], 9);
  EXPECT_FLOAT_EQ(host.probe->ranks[1].completion, 0.75f);
  EXPECT_FLOAT_EQ(host.other->speed, 2.5f);
  // A component reference can be set by the path of its object; the runner has to find the
  // matching component there.
  EXPECT_EQ(host.other->partner.get(), host.probe);
  EXPECT_FALSE(host.probe->buddy);
  EXPECT_EQ(host.probe->transform().position(), (Vector3{0, 1, 0}));
  EXPECT_TRUE(host.hidden->activeSelf());
}

// Increment and Add 4 bring the count from 0 to 5, which Summary then prints. Operations without a
// result print nothing, so the whole output is one line. The 0.1 s countdown gets ten frames of
// 1/60 s, about 0.17 s, before its log line is expected.
TEST_F(ScriptRunnerTest, CallRunsOperationsAndPrintsResults) {
  ASSERT_EQ(Run("call /Race/Probe:AutomationProbe.Increment\n"
                "call /Race/Probe:AutomationProbe.Add 4\n"
                "call /Race/Probe:AutomationProbe.Rename \"Ada L\"\n"
                "call /Race/Probe:AutomationProbe.Summary\n"
                "call /Race/Probe:AutomationProbe.partner.Rename via-ref\n"
                "call /Race/Probe:AutomationProbe.Countdown 0.1\n"
                "frames 10\n"
                "log expect probe countdown finished\n"),
            kScriptSucceeded)
      << diagnostics.str();
  EXPECT_EQ(out.str(), "/Race/Probe:AutomationProbe.Summary = \"Ada L:5\"\n");
  EXPECT_EQ(host.other->label, "via-ref");
}

TEST_F(ScriptRunnerTest, AnOperationThatThrowsIsLoggedAndTheScriptGoesOn) {
  // The exception must stop at the call and become a log line. It does not count as a failure of
  // the script, so the echo still runs.
  EXPECT_EQ(Run("call /Race/Probe:AutomationProbe.Explode\n"
                "log expect exploded on purpose\n"
                "echo still here\n"),
            kScriptSucceeded)
      << diagnostics.str();
  EXPECT_EQ(out.str(), "still here\n");
}

TEST_F(ScriptRunnerTest, MissingTargetsFailWithTheirName) {
  struct Case {
    const char* line;
    const char* message;
  };
  // These lines are well formed, so they fail when run and not when parsed. A short type name
  // found in two namespaces is refused with both full names. /Race has no parent, which makes its
  // Transform.parent null. The axis name in the last case is also looked up at run time, after the
  // key command before it has gone through.
  const Case cases[] = {
      {"get /Race/Nobody:SceneObject.name", "there is no object '/Race/Nobody'"},
      {"get tag:Ghost:SceneObject.name", "no active object tagged 'Ghost'"},
      {"get type:Banana:SceneObject.name", "no type named 'Banana'"},
      {"get /Race/Probe:Banana.x", "no type named 'Banana'"},
      {"get /Race/Probe:Twin.side",
       "'Twin' is ambiguous: write one of busgame_test.left.Twin, busgame_test.right.Twin"},
      {"get type:Twin:SceneObject.name", "'Twin' is ambiguous"},
      {"get /Race/Probe:Text.text", "has no Text component"},
      {"get /Race/Probe:AutomationProbe.nope", "has no member 'nope'"},
      {"get /Race/Probe:AutomationProbe.scores[5]", "index 5 is out of range"},
      {"get /Race/Other:AutomationProbe.partner.label", "is a null reference"},
      {"get /Race:Transform.parent.name", "'Transform.parent' is a null reference"},
      {"get /Race/Probe:AutomationProbe.count.x", "has no member 'x'"},
      {"set /Race/Probe:AutomationProbe.framesSeen 3", "read-only"},
      {"set /Race/Probe:AutomationProbe.count lots", "not an int"},
      {"set /Race/Probe:AutomationProbe.partner /Nowhere", "no object '/Nowhere'"},
      {"call /Race/Probe:AutomationProbe.Add", "needs an argument"},
      {"call /Race/Probe:AutomationProbe.Increment 3", "takes no argument"},
      {"call /Race/Probe:AutomationProbe.Add many", "Add"},
      {"call /Race/Probe:AutomationProbe.count", "is a field, not an operation"},
      {"get /Race/Probe:AutomationProbe.Increment", "use call"},
      {"get static:Nope.value", "no static member 'Nope.value'"},
      {"set static:Time.time 3", "read-only"},
      {"get pref:Unset", "preference 'Unset' is missing"},
      {"host Nobody OnHostMessage hi", "no active object named 'Nobody'"},
      {"host Probe Unknown hi", "no component of /Race/Probe has an operation 'Unknown'"},
      {"load Missing", "there is no scene 'Missing'"},
      {"screenshot a.png", "no GPU"},
      {"key down W\naxis Sideways 1", "'Sideways' is not an axis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The cases share one host, so a new line must not change anything that a later one reads.
    EXPECT_EQ(Run(c.line), kScriptFailed);
    EXPECT_NE(diagnostics.str().find(c.message), std::string::npos) << diagnostics.str();
  }
}

TEST_F(ScriptRunnerTest, ExpectReportsTargetExpectedAndActual) {
  EXPECT_EQ(Run("expect /Race/Probe:AutomationProbe.scores[0] == 3\n"
                "expect /Race/Probe:AutomationProbe.ranks[0].completion ~ 0.5\n"
                "expect /Race/Probe:AutomationProbe.mode != Racing\n"
                "expect /Race/Probe:AutomationProbe.partner == /Race/Other\n"
                "expect /Race/Other:AutomationProbe.partner == null\n"
                "expect /Race/Probe:AutomationProbe.count < 1\n"
                "echo passed\n"
                "expect /Race/Probe:AutomationProbe.count > 1\n"
                "echo never\n"),
            kScriptFailed);
  EXPECT_EQ(out.str(), "passed\n");
  EXPECT_NE(diagnostics.str().find("line 8:"), std::string::npos);
  EXPECT_NE(diagnostics.str().find("expected /Race/Probe:AutomationProbe.count > 1, actual 0"),
            std::string::npos)
      << diagnostics.str();
}

TEST_F(ScriptRunnerTest, UntilWaitsForTheConditionOrTimesOut) {
  EXPECT_EQ(Run("until /Race/Probe:AutomationProbe.framesSeen >= 30 1\n"
                "get /Race/Probe:AutomationProbe.framesSeen\n"),
            kScriptSucceeded)
      << diagnostics.str();
  // Prints exactly 30, since the condition is tested again after each frame and waiting ends on
  // the first that meets it. That takes 0.5 s of the 1 s allowed.
  EXPECT_EQ(out.str(), "/Race/Probe:AutomationProbe.framesSeen = 30\n");

  EXPECT_EQ(Run("until /Race/Probe:AutomationProbe.count == 1 0.5\n"), kScriptFailed);
  EXPECT_NE(diagnostics.str().find("did not hold within 0.5 s"), std::string::npos) << diagnostics.str();
  EXPECT_NE(diagnostics.str().find("the value was 0"), std::string::npos) << diagnostics.str();
  // The first script took 30 frames, or 0.5 s, and the second used up its 0.5 s limit, which makes
  // 1 s on the shared clock.
  EXPECT_NEAR(host.world().time().unscaledTime(), 1.0f, 0.02f);

  // A target that never appears is reported as what it is.
  EXPECT_EQ(Run("until /Race/Later:AutomationProbe.count == 1 0.1\n"), kScriptFailed);
  // An object that is not there does not end the wait at once, as it may still appear. When time
  // runs out, the lookup error is given in place of a last value.
  EXPECT_NE(diagnostics.str().find(
                "did not hold within 0.1 s (after 0.1 s still: there is no object '/Race/Later')"),
            std::string::npos)
      << diagnostics.str();
}

TEST_F(ScriptRunnerTest, UntilWaitsInUnscaledTimeWhilePaused) {
  // With a time scale of 0, Time.time stands still and the condition cannot come true. The limit
  // therefore has to be counted in unscaled time, or the wait would not end.
  EXPECT_EQ(Run("set static:Time.timeScale 0\n"
                "until static:Time.time > 1 0.25\n"),
            kScriptFailed);
  EXPECT_NEAR(host.world().time().unscaledTime(), 0.25f, 0.02f);
}

TEST_F(ScriptRunnerTest, WaitAndFramesAdvanceTheClock) {
  EXPECT_EQ(Run("frames 6\nwait 1\nget static:Time.frameCount\n"), kScriptSucceeded) << diagnostics.str();
  // 6 frames, then 1 s at 60 frames a second, make 66.
  EXPECT_EQ(out.str(), "static:Time.frameCount = 66\n");
}

TEST_F(ScriptRunnerTest, WaitCountsFrameTimesThatAreNotExactInBinary) {
  // 25 steps should make 0.5 s, but the sum can fall just short of it. An exact comparison would
  // then wait for a 26th frame, so the expected counts of 25 and 50 demand some tolerance.
  host.frameDt = 0.02f;  // a little under 0.02
  EXPECT_EQ(Run("wait 0.5\nget static:Time.frameCount\n"
                "until static:Time.unscaledTime >= 1 1\nget static:Time.frameCount\n"),
            kScriptSucceeded)
      << diagnostics.str();
  EXPECT_EQ(out.str(), "static:Time.frameCount = 25\nstatic:Time.frameCount = 50\n");
}

// Writing through pref: has to keep the type already stored, so Coins stays an int. An unset
// preference can be printed with pref get or compared with the word missing, while a plain get of
// it is an error, as the table of missing targets shows.
TEST_F(ScriptRunnerTest, PrefsKeepTheirStoredType) {
  EXPECT_EQ(Run("pref set int Coins 30\n"
                "pref set float Volume 0.5\n"
                "pref set string Name \"Ada L\"\n"
                "pref get Coins\npref get Volume\npref get Name\npref get Nope\n"
                "expect pref:Coins == 30\n"
                "expect pref:Nope == missing\n"
                "set pref:Coins 31\n"
                "get pref:Coins\n"
                "pref delete Coins\n"
                "expect pref:Coins == missing\n"
                "pref clear\n"
                "expect pref:Name == missing\n"),
            kScriptSucceeded)
      << diagnostics.str();
  EXPECT_EQ(out.str(), "Coins = 30\nVolume = 0.5\nName = \"Ada L\"\nNope missing\npref:Coins = 31\n");
}

TEST_F(ScriptRunnerTest, InputReachesTheGame) {
  // A tap counts as one press even though three frames follow it. An axis value stays in force
  // until the release line, after which the probe has to read 0 again.
  EXPECT_EQ(Run("key tap Space\nframes 3\n"
                "axis Horizontal 1\nframes 2\n"
                "expect /Race/Probe:AutomationProbe.spacePresses == 1\n"
                "expect /Race/Probe:AutomationProbe.horizontal ~ 1\n"
                "axis Horizontal release\nframes 2\n"
                "expect /Race/Probe:AutomationProbe.horizontal == 0\n"),
            kScriptSucceeded)
      << diagnostics.str();
}

// Fingers, tilt and controller axes arrive as the hardware's own changes: the input map turns a
// stick into "Horizontal", and a touch goes through began, moved and ended.
TEST_F(ScriptRunnerTest, DeviceCommandsReachTheInputAsHardwareWould) {
  Input& input = host.world().System<Input>();
  // The script ends one frame after the finger goes down because the Began phase has to be read in
  // that very frame. The input lives in the host's world, so the finger stays down for the next
  // Run.
  EXPECT_EQ(Run("pad LeftX -1\nframes 2\nexpect /Race/Probe:AutomationProbe.horizontal ~ -1\n"
                "pad LeftX 0\nframes 2\nexpect /Race/Probe:AutomationProbe.horizontal == 0\n"
                "accelerometer 0.5 -0.9 0.1\ntouch down 1 100 200\nframes 1"),
            kScriptSucceeded)
      << diagnostics.str();
  EXPECT_TRUE(input.gamepadConnected());
  EXPECT_EQ(input.acceleration(), Vector3(0.5f, -0.9f, 0.1f));
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, Vector2(100, 200));

  EXPECT_EQ(Run("touch move 1 150 180\nframes 1"), kScriptSucceeded) << diagnostics.str();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  // From (100, 200) to (150, 180) is 50 across and -20 in y.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(50, -20));
  EXPECT_EQ(Run("touch up 1 150 180\nframes 1"), kScriptSucceeded) << diagnostics.str();
  // The lifted finger is still listed for one frame as Ended; the frame after that removes it.
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Run("frames 1"), kScriptSucceeded);
  EXPECT_EQ(input.touchCount(), 0);

  // The finger was lifted above, so there is nothing to move. The line itself is well formed,
  // which makes this a failed run and not a malformed script.
  EXPECT_EQ(Run("touch move 1 0 0"), kScriptFailed);
  EXPECT_NE(diagnostics.str().find("finger 1 is not on the screen"), std::string::npos) << diagnostics.str();
  // A finger that is already down cannot go down again without a touch up in between.
  EXPECT_EQ(Run("touch down 2 0 0\ntouch down 2 5 5"), kScriptFailed);
  EXPECT_NE(diagnostics.str().find("finger 2 is already on the screen"), std::string::npos)
      << diagnostics.str();
}

TEST_F(ScriptRunnerTest, HostCallsEveryComponentWithTheOperation) {
  // Both components on the object have the operation, so both must run: the probe stores the text,
  // and the listener counts the call and logs it. The two words arrive as one argument.
  EXPECT_EQ(Run("host Probe OnHostMessage purchase done\n"
                "expect /Race/Probe:AutomationProbe.lastHostMessage == \"purchase done\"\n"
                "expect /Race/Probe:HostListener.received == 1\n"
                "log expect listener host message: purchase done\n"),
            kScriptSucceeded)
      << diagnostics.str();
}

TEST_F(ScriptRunnerTest, LogExpectSeesLinesSinceTheLastClear) {
  EXPECT_EQ(Run("call /Race/Probe:AutomationProbe.LogText hello there\n"
                "log expect hello there\n"
                "log clear\n"
                "log expect hello there\n"),
            kScriptFailed);
  EXPECT_NE(diagnostics.str().find("line 4:"), std::string::npos) << diagnostics.str();
}

TEST_F(ScriptRunnerTest, MalformedScriptRunsNothing) {
  // The whole text is parsed before the first command runs, so the bad second line keeps the good
  // first one from changing the count.
  EXPECT_EQ(Run("call /Race/Probe:AutomationProbe.Increment\nframes x\n"), kScriptMalformed);
  EXPECT_EQ(host.probe->count, 0);
  EXPECT_NE(diagnostics.str().find("line 2"), std::string::npos);
}

TEST_F(ScriptRunnerTest, QuitEndsTheScriptSuccessfully) {
  // Leaving through the script's own quit is a success, although the last line is not run and the
  // world is asked to quit.
  EXPECT_EQ(Run("echo a\nquit\necho b\n"), kScriptSucceeded);
  EXPECT_EQ(out.str(), "a\n");
  EXPECT_TRUE(host.world().quitRequested());
}

TEST_F(ScriptRunnerTest, AGameThatQuitsEarlyFailsTheRestOfTheScript) {
  // Here the game asks to quit by itself while the script still has frames to run. StepFrame then
  // returns false, and that counts as a failure.
  EXPECT_EQ(Run("call /Race/Probe:AutomationProbe.Quit\nframes 5\n"), kScriptFailed);
  EXPECT_NE(diagnostics.str().find("the game ended"), std::string::npos) << diagnostics.str();
}

TEST_F(ScriptRunnerTest, RegisteredStaticsReadAndWrite) {
  // Static storage lets the two functions use it without a capture and keeps it valid if they are
  // called after this test has ended.
  static int levelCash = 0;  // stands in for game state; the test owns it
  StaticMembers::Register(
      "Kestrel.GameManager.levelCash", [](World&) { return Value(levelCash); },
      [](World&, const Value& v) {
        // The conversion may fail, so the value is stored only when it is an int, and the return
        // value tells the caller whether it was.
        auto cash = v.AsInt();
        if (cash) levelCash = *cash;
        return cash.has_value();
      });
  // Written by a shortened name and read by the full one, to show that both lead to the same
  // entry. The output repeats whichever name the script used.
  EXPECT_EQ(Run("set static:GameManager.levelCash 250\n"
                "get static:Kestrel.GameManager.levelCash\n"
                "get static:Scene.active\n"),
            kScriptSucceeded)
      << diagnostics.str();
  EXPECT_EQ(levelCash, 250);
  EXPECT_EQ(out.str(), "static:Kestrel.GameManager.levelCash = 250\nstatic:Scene.active = \"Race\"\n");
}

}  // namespace
}  // namespace engine
