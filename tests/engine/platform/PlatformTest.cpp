/*
 * Checks what a game can ask of its surroundings: opening links, ending the run, choosing a
 * quality level and showing ads. Apart from the link table, which calls a free function, the tests
 * fetch a system from a fresh World and look at return values, captured log lines or recorded
 * callbacks. The ad tests share a fixture that hands a simulated ad service to the Platform and
 * registers a recording listener. Ad time advances as a test steps the world, so start-up, showing
 * and reloading play out in a fixed order.
 */
#include <gtest/gtest.h>

#include "engine/automation/StaticMembers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/NoAdService.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Quality.h"
#include "engine/platform/SimulatedAdService.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

TEST(LinkTest, OnlyHttpAndHttpsLinksWithAHostAreOpenable) {
  struct Case {
    const char* url;
    bool openable;
  } cases[] = {{"https://example.org", true},
               {"http://example.org/games?id=7#top", true},
               {"HTTPS://Example.org/", true},
               {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},
               {"mailto:someone@example.org", false},
               {"example.org", false},
               {"https://", false},
               {"https:///path", false},
               {"https://example.org/a b", false},
               {"https://example.org/\n--new-window", false},
               {"ftp://example.org", false},
               {"", false}};
  for (const auto& c : cases) EXPECT_EQ(IsOpenableLink(c.url), c.openable) << c.url;
}

TEST(PlatformTest, OpenLinkRefusesEverythingButWebLinks) {
  World world;
  auto& platform = world.System<Platform>();
  auto opener = std::make_unique<RecordingLinkOpener>();
  // Taken before the pointer moves into the platform; the opener keeps its heap address, so its
  // record can still be read afterwards.
  RecordingLinkOpener& links = *opener;
  platform.UseLinkOpener(std::move(opener));
  LogCapture log;
  EXPECT_TRUE(platform.OpenLink("https://example.org/more-games"));
  EXPECT_FALSE(platform.OpenLink("/usr/bin/xterm"));
  EXPECT_EQ(links.opened, std::vector<std::string>{"https://example.org/more-games"});
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(PlatformTest, QuitAndUnloadEndTheRun) {
  for (bool unload : {false, true}) {
    // A new world for each pass, because a quit request left over from the first would satisfy the
    // check in the second.
    World world;
    auto& platform = world.System<Platform>();
    LogCapture log;
    unload ? platform.Unload() : platform.Quit();
    EXPECT_TRUE(world.quitRequested());
    if (unload) {
      EXPECT_TRUE(log.Contains("unload"));
    }
  }
}

TEST(PlatformTest, TheDesktopHasNoAdNetworkAndNoHost) {
  World world;
  auto& platform = world.System<Platform>();
  AdService& ads = platform.ads();
  EXPECT_STREQ(ads.name(), "none");
  ads.Initialize("1234567", true);
  // 100 steps of 0.1 s make ten seconds, far beyond the one second or so the simulated service
  // needs, so a late start-up would show here.
  for (int i = 0; i < 100; ++i) world.Step(0.1f);
  EXPECT_FALSE(ads.isInitialized());
  EXPECT_FALSE(ads.IsReady());
  EXPECT_FALSE(ads.IsReady("rewardedVideo"));
  EXPECT_THROW(platform.hostBridge().OpenClass("com.example.Host"), HostBridgeError);
}

TEST(QualityTest, LevelsClampAndReachTheRenderer) {
  World world;
  auto& quality = world.System<Quality>();
  EXPECT_EQ(quality.level(), 3);  // the project's default
  EXPECT_EQ(quality.levelCount(), 6);
  quality.SetLevel(2);
  EXPECT_EQ(world.System<Renderer>().quality().name, "Medium");
  EXPECT_EQ(world.System<Renderer>().quality().shadows, QualitySettings::Level(2).shadows);
  // Six levels make 0 to 5 the valid range, so 99 ends at 5 and -4 at 0 instead of being ignored.
  quality.SetLevel(99);
  EXPECT_EQ(quality.level(), 5);
  EXPECT_EQ(quality.levelName(), "Ultra");
  quality.SetLevel(-4);
  EXPECT_EQ(quality.level(), 0);
  const auto* member = StaticMembers::Find("Quality.level");
  ASSERT_NE(member, nullptr);
  EXPECT_TRUE(member->set(world, Value(4)));
  EXPECT_EQ(member->get(world).AsInt(), 4);
}

// Records every callback of an ad network, in order.
class RecordingListener final : public AdListener {
 public:
  std::vector<std::string> events;
  void OnAdReady(const std::string& p) override { events.push_back("ready " + p); }
  // The message is dropped, so tests depend on an error being reported and on its place in the
  // order, not on its wording.
  void OnAdError(const std::string&) override { events.push_back("error"); }
  void OnAdStarted(const std::string& p) override { events.push_back("started " + p); }
  void OnAdFinished(const std::string& p, ShowResult r) override {
    events.push_back("finished " + p + " " + ToString(r));
  }
};

class SimulatedAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto service = std::make_unique<SimulatedAdService>(&world);
    // The raw pointer must be read before ownership passes to the platform on the next line.
    ads = service.get();
    world.System<Platform>().UseAdService(std::move(service));
    ads->AddListener(listener);
  }
  void Run(float seconds, float dt = 0.05f) {
    // The small margin absorbs float rounding in the running sum, which could otherwise add a
    // step: Run(0.9f) makes 18 steps of 0.05 s.
    for (float t = 0; t < seconds - 1e-4f; t += dt) world.Step(dt);
  }
  // Returns null if the "SimulatedAds" root or the path below it is absent. Inactive objects are
  // found too, so a test can tell a hidden overlay from one that was never built.
  SceneObject* Overlay(const char* path) {
    SceneObject* root = nullptr;
    for (const auto& object : world.persistentScene().roots())
      if (object->name() == "SimulatedAds") root = object.get();
    return root ? root->Find(path) : nullptr;
  }

  World world;
  SimulatedAdService* ads = nullptr;
  std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
};

TEST_F(SimulatedAdsTest, InitialisesAfterAMomentThenEveryPlacementIsReady) {
  ads->Initialize("1234567", false);
  EXPECT_FALSE(ads->isInitialized());
  // Start-up has to end between 0.9 s and 1.1 s of stepped time, which is why other tests run 1.1
  // s before using the service.
  Run(0.9f);
  EXPECT_FALSE(ads->isInitialized());
  EXPECT_FALSE(ads->IsReady("rewardedVideo"));
  Run(0.2f);
  EXPECT_TRUE(ads->isInitialized());
  EXPECT_TRUE(ads->IsReady());
  EXPECT_TRUE(ads->IsReady("rewardedVideo"));
  EXPECT_EQ(listener->events, (std::vector<std::string>{"ready video", "ready rewardedVideo"}));
}

TEST_F(SimulatedAdsTest, AnAdRunsItsTimeReportsFinishedAndReloads) {
  ads->Initialize("1234567", false);
  Run(1.1f);
  // Drops the two ready events, so the next comparison sees just what Show reports before any step
  // is made.
  listener->events.clear();
  ads->Show("rewardedVideo");
  EXPECT_EQ(listener->events, std::vector<std::string>{"started rewardedVideo"});
  ASSERT_NE(Overlay("FullScreen"), nullptr);
  EXPECT_TRUE(Overlay("FullScreen")->activeSelf());
  EXPECT_FALSE(ads->IsReady());      // nothing else shows over a running ad
  world.time().set_timeScale(0.0f);  // the ad's clock is the real one
  Run(SimulatedAdService::kRewardedSeconds - 0.1f);
  EXPECT_EQ(ads->showing(), "rewardedVideo");
  // With about 0.1 s left the text still says 1, so the countdown rounds up to whole seconds.
  EXPECT_EQ(Overlay("FullScreen/Countdown/Text")->GetComponent<Text>()->text, "Ends in 1 s");
  Run(0.2f);
  EXPECT_EQ(listener->events.back(), "finished rewardedVideo Finished");
  EXPECT_FALSE(Overlay("FullScreen")->activeSelf());
  // Reloading is per placement: the one just shown is unavailable while "video" can be shown again
  // at once.
  EXPECT_FALSE(ads->IsReady("rewardedVideo"));
  EXPECT_TRUE(ads->IsReady("video"));
  Run(SimulatedAdService::kReloadSeconds);
  EXPECT_TRUE(ads->IsReady("rewardedVideo"));
  EXPECT_EQ(listener->events.back(), "ready rewardedVideo");
}

TEST_F(SimulatedAdsTest, ClosingAnAdSkipsIt) {
  ads->Initialize("1234567", false);
  Run(1.1f);
  ads->Show();
  SceneObject* close = Overlay("FullScreen/Close");
  ASSERT_NE(close, nullptr);
  // No step follows the click, so the skip must be reported and the showing state cleared during
  // the click itself.
  EXPECT_TRUE(close->GetComponent<Button>()->Click());
  EXPECT_EQ(listener->events.back(), "finished video Skipped");
  EXPECT_EQ(ads->showing(), "");
}

TEST_F(SimulatedAdsTest, ShowingBeforeItIsReadyFailsWithAnError) {
  ads->Show("rewardedVideo");
  // A failed show still ends with a finished call after the error, so a game waiting for
  // OnAdFinished is not left hanging.
  EXPECT_EQ(listener->events, (std::vector<std::string>{"error", "finished rewardedVideo Failed"}));
  EXPECT_EQ(Overlay("FullScreen"), nullptr);  // nothing was drawn
}

TEST_F(SimulatedAdsTest, BannerShowsAtItsPositionAndHidesWithoutBeingDestroyed) {
  ads->ShowBanner("banner");
  EXPECT_FALSE(ads->bannerVisible());  // not before the network is up
  ads->Initialize("1234567", false);
  Run(1.1f);
  ads->SetBannerPosition(BannerPosition::TopCenter);
  ads->ShowBanner("banner");
  SceneObject* banner = Overlay("Banner");
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->activeSelf());
  const auto* rect = banner->GetComponent<RectTransform>();
  EXPECT_EQ(rect->anchorMin, (Vector2{0.5f, 1.0f}));
  EXPECT_EQ(rect->pivot, (Vector2{0.5f, 1.0f}));
  // False means hide without destroying; the banner pointer fetched above is used again on the
  // next line and must stay valid.
  ads->HideBanner(false);
  EXPECT_FALSE(banner->activeSelf());
  EXPECT_FALSE(ads->bannerVisible());
}

TEST_F(SimulatedAdsTest, AListenerThatGoesAwayIsNoLongerCalled) {
  ads->Initialize("1234567", false);
  // Released before the ready events are due, at about one second.
  listener.reset();
  Run(1.1f);  // would call the listener if it were still held
  EXPECT_TRUE(ads->isInitialized());
}

}  // namespace
}  // namespace engine
