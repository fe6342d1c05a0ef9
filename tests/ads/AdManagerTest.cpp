#include <gtest/gtest.h>

#include "ads/AdFlags.h"
#include "ads/AdManager.h"
#include "engine/automation/StaticMembers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/NoAdService.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedAdService.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/RegisterTypes.h"
#include "engine/ui/Button.h"

// Stands in for the game's menu audio: records what the ads ask of the music.
class SoundManager : public engine::Behaviour {
 public:
  // One entry per call, in order: false asks for silence while an ad runs, true lets the music
  // play again.
  std::vector<bool> toggles;
  void ToggleSoundOnAds(bool play) { toggles.push_back(play); }
};
// Publishes the method under a string name, so code that does not know this C++ class can still
// call it. The string must stay equal to the name the caller uses.
BUSGAME_REFLECT(SoundManager) {
  type.Base<engine::Behaviour>().Operation("ToggleSoundOnAds", &SoundManager::ToggleSoundOnAds);
}

// This binary's own types, registered before main() runs (an object of the binary is always linked).
namespace {
// The comma operator runs the registration for its side effect and then yields true, which gives
// the constant something to hold. Nothing reads it, hence maybe_unused.
[[maybe_unused]] const bool registered = (engine::RegisterTypes<SoundManager>(), true);
}  // namespace

namespace {

using engine::LogCapture;
using engine::LogLevel;

// A host application that answers the bridge, or fails at the step named.
class FakeHost final : public engine::HostBridge {
 public:
  // EmptyField makes GetStaticObject return null and MethodThrows makes Call throw; OpenClass
  // succeeds in every mode.
  enum class Fail { Nothing, EmptyField, MethodThrows };
  explicit FakeHost(Fail fail) : fail_(fail) {}
  // The classes and objects handed out write here too, through their reference to the host, so one
  // vector shows the whole chain in order: class, field, method.
  std::vector<std::string> calls;

  std::shared_ptr<engine::HostClass> OpenClass(const std::string& name) override {
    calls.push_back("class " + name);
    return std::make_shared<Class>(*this);
  }

 private:
  struct Object final : engine::HostObject {
    explicit Object(FakeHost& host) : host(host) {}
    void Call(const std::string& method, const std::vector<std::string>& args) override {
      // Thrown before the push below, so a failed call leaves no entry in calls.
      if (host.fail_ == Fail::MethodThrows) throw engine::HostBridgeError("the host threw");
      host.calls.push_back(method + "(" + (args.empty() ? "" : args[0]) + ")");
    }
    // A plain reference, so the host must outlive the objects and classes it hands out.
    FakeHost& host;
  };
  struct Class final : engine::HostClass {
    explicit Class(FakeHost& host) : host(host) {}
    std::shared_ptr<engine::HostObject> GetStaticObject(const std::string& field) override {
      // Recorded before the failure check, so the lookup shows up even when it yields null.
      host.calls.push_back("field " + field);
      if (host.fail_ == Fail::EmptyField) return nullptr;
      return std::make_shared<Object>(host);
    }
    FakeHost& host;
  };
  Fail fail_;
};

// Records what the manager asks of the network; readiness is set by the test.
class RecordingAds final : public engine::AdService {
 public:
  std::vector<std::string> calls;
  // Answers both IsReady overloads, whatever placement is asked for.
  bool ready = false;
  // Initialize() only records the request and leaves this alone, so a test can keep the network in
  // the state "asked for but not up yet" as long as it likes.
  bool initialized = false;
  const char* name() const override { return "recording"; }
  void AddListener(const std::shared_ptr<engine::AdListener>& l) override { listener = l; }
  void RemoveListener(const std::shared_ptr<engine::AdListener>&) override { listener.reset(); }
  void Initialize(const std::string& id, bool test) override {
    calls.push_back("init " + id + (test ? " test" : ""));
  }
  bool isInitialized() const override { return initialized; }
  bool IsReady() const override { return ready; }
  bool IsReady(const std::string&) const override { return ready; }
  // Without a placement the entry is just "show", which tells an interstitial from "show
  // rewardedVideo".
  void Show() override { calls.push_back("show"); }
  void Show(const std::string& p) override { calls.push_back("show " + p); }
  void SetBannerPosition(engine::BannerPosition) override { calls.push_back("position"); }
  void ShowBanner(const std::string& p) override { calls.push_back("banner " + p); }
  void HideBanner(bool destroy) override { calls.push_back(destroy ? "destroy banner" : "hide banner"); }
  // Held weakly so that this double does not keep the listener alive. expired() becomes true when
  // the listener is removed or when its last owner lets go.
  std::weak_ptr<engine::AdListener> listener;
};

class AdManagerTest : public ::testing::Test {
 protected:
  AdManager& Spawn(const char* name = "AdManager") {
    return world.CreateObject(name).AddComponent<AdManager>();
  }
  template <class Service>
  Service& Use(std::unique_ptr<Service> service) {
    // The reference is taken before the move, which leaves the unique_ptr empty. The platform owns
    // the service from then on, so the reference holds only while the platform keeps it.
    Service& ref = *service;
    platform.UseAdService(std::move(service));
    return ref;
  }
  void Run(float seconds, float dt = 0.05f) {
    // The small tolerance keeps float rounding in the summed t from adding a step: Run(0.1f) steps
    // at t = 0 and 0.05 and stops near 0.1, which makes two steps.
    for (float t = 0; t < seconds - 1e-4f; t += dt) world.Step(dt);
  }

  engine::World world;
  // Initialised from world, so it has to be declared after it.
  engine::Platform& platform = world.System<engine::Platform>();
};

TEST_F(AdManagerTest, FirstFrameInitialisesTheNetworkWithTheProjectSettingsAndAsksTheHost) {
  auto& ads = Use(std::make_unique<RecordingAds>());
  auto host = std::make_unique<FakeHost>(FakeHost::Fail::Nothing);
  FakeHost& hostRef = *host;
  platform.UseHostBridge(std::move(host));
  AdManager& manager = Spawn();
  EXPECT_TRUE(ads.calls.empty());  // nothing before the first frame
  world.Step(0.02f);
  ASSERT_EQ(ads.calls.size(), 1u);
  EXPECT_EQ(ads.calls[0], "init 1234567 test");  // assets/project.json
  EXPECT_FALSE(ads.listener.expired());
  EXPECT_EQ(hostRef.calls, (std::vector<std::string>{"class com.qv.lanternhop.OverrideHostActivity",
                                                     "field instance", "showAdvertisement(Ads_Status)"}));
  // Takes effect at once, so the next line can check the listener without another step.
  world.DestroyImmediate(manager.gameObject());
  EXPECT_TRUE(ads.listener.expired());  // unregistered on destruction
}

TEST_F(AdManagerTest, AFailedHostCallIsLoggedAndChangesNothing) {
  struct Case {
    const char* what;
    std::unique_ptr<engine::HostBridge> bridge;
  };
  std::vector<Case> cases;
  cases.push_back({"desktop (no host)", std::make_unique<engine::DesktopHostBridge>()});
  cases.push_back({"empty instance field", std::make_unique<FakeHost>(FakeHost::Fail::EmptyField)});
  cases.push_back({"method throws", std::make_unique<FakeHost>(FakeHost::Fail::MethodThrows)});
  for (auto& c : cases) {
    // A new world per case, so that every bridge meets a manager in its first frame.
    engine::World fresh;
    fresh.System<engine::Platform>().UseHostBridge(std::move(c.bridge));
    // Opened before the step, because the host call and its log line happen inside it.
    LogCapture log;
    fresh.CreateObject("AdManager").AddComponent<AdManager>();
    fresh.Step(0.02f);
    EXPECT_EQ(log.CountContaining("Exception during showHostMainWindow"), 1) << c.what;
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.what;
    // Ads count as on until the host says otherwise, and a failed call must leave that default
    // standing.
    EXPECT_TRUE(AdManager::isShowAds(fresh)) << c.what;
  }
}

TEST_F(AdManagerTest, HostAdsFlagIsCaseInsensitiveAndAnythingElseIsFalse) {
  auto& ads = Use(std::make_unique<RecordingAds>());
  AdManager& manager = Spawn();
  world.Step(0.02f);
  struct Case {
    const char* flag;
    bool shown;
    const char* bannerCall;
  } cases[] = {{"TRUE", true, "position"},
               {"", false, "hide banner"},
               {"False", false, "hide banner"},
               {"true", true, "position"},
               {"yes", false, "hide banner"}};
  // The cases switch the flag on, off, off, on, off, so both directions of change are covered. The
  // last one leaves it false, which the check after the loop relies on.
  for (const auto& c : cases) {
    ads.calls.clear();
    LogCapture log;
    manager.SetAdvertisement(c.flag);
    EXPECT_EQ(AdManager::isShowAds(world), c.shown) << c.flag;
    EXPECT_TRUE(log.Contains(std::string("Received ads status : ") + c.flag)) << c.flag;
    ASSERT_FALSE(ads.calls.empty()) << c.flag;
    // Only the first request is compared, since others may follow it.
    EXPECT_EQ(ads.calls[0], c.bannerCall) << c.flag;
    EXPECT_EQ(log.Contains("Show Banner Ads"), c.shown) << c.flag;
  }
  // Reads the same flag by its string name, as automation would.
  EXPECT_EQ(engine::StaticMembers::Find("AdManager.isShowAds")->get(world).AsBool(), false);
}

TEST_F(AdManagerTest, BannerWaitsForTheNetworkAndShowsAtTheTop) {
  auto& ads = Use(std::make_unique<RecordingAds>());
  AdManager& manager = Spawn();
  world.Step(0.02f);
  manager.SetAdvertisement("true");
  // Twenty steps with initialized still false: the banner must keep waiting.
  Run(1.0f);
  EXPECT_EQ(std::count(ads.calls.begin(), ads.calls.end(), "banner banner"), 0);
  // The host changes its mind while the banner waits: the wait already began, so it still shows.
  manager.SetAdvertisement("false");
  ads.initialized = true;
  // Since the request 1.0 + 0.45 = 1.45 s have passed, just short of the try at 1.5 s. The
  // following 0.1 s reach 1.55 s and cross it.
  Run(0.45f);
  EXPECT_EQ(std::count(ads.calls.begin(), ads.calls.end(), "banner banner"), 0);  // next try at 0.5 s
  Run(0.1f);
  EXPECT_EQ(std::count(ads.calls.begin(), ads.calls.end(), "banner banner"), 1);
  Run(2.0f);
  EXPECT_EQ(std::count(ads.calls.begin(), ads.calls.end(), "banner banner"), 1);  // and only once
}

TEST_F(AdManagerTest, BannerRetriesInScaledTimeSoAPauseHoldsIt) {
  auto& ads = Use(std::make_unique<RecordingAds>());
  AdManager& manager = Spawn();
  world.Step(0.02f);
  manager.SetAdvertisement("true");
  // Set after the request, so the banner depends on the wait that the pause then holds.
  ads.initialized = true;
  world.time().set_timeScale(0.0f);
  Run(2.0f);
  EXPECT_EQ(std::count(ads.calls.begin(), ads.calls.end(), "banner banner"), 0);
  world.time().set_timeScale(1.0f);
  // A little more than one 0.5 s retry interval, to leave room for the step size.
  Run(0.6f);
  EXPECT_EQ(std::count(ads.calls.begin(), ads.calls.end(), "banner banner"), 1);
}

TEST_F(AdManagerTest, RewardedVideoWithAdsOffDoesNothingAtAll) {
  auto& ads = Use(std::make_unique<RecordingAds>());
  // The network is ready, so only the flag can be what stops the ad.
  ads.ready = true;
  auto& music = world.CreateObject("Music").AddComponent<SoundManager>();
  AdManager& manager = Spawn();
  world.Step(0.02f);
  manager.SetAdvertisement("false");
  ads.calls.clear();
  // Opened after SetAdvertisement, whose own log line would otherwise make the entries non-empty.
  LogCapture log;
  manager.ShowRewardedVideo();
  manager.ShowInterstitialAd();
  EXPECT_TRUE(ads.calls.empty());
  EXPECT_TRUE(log.entries().empty());
  EXPECT_TRUE(music.toggles.empty());
}

TEST_F(AdManagerTest, RewardedVideoShowsWhenReadyAndPausesTheMusicEitherWay) {
  auto& ads = Use(std::make_unique<RecordingAds>());
  auto& music = world.CreateObject("Music").AddComponent<SoundManager>();
  AdManager& manager = Spawn();
  world.Step(0.02f);
  LogCapture log;
  manager.ShowRewardedVideo();
  EXPECT_TRUE(log.Contains("Rewarded video is not ready at the moment! Please try again later!"));
  // RecordingAds never calls the listener back, so each false comes from ShowRewardedVideo itself:
  // one for the attempt that was not ready, a second for the one that shows.
  EXPECT_EQ(music.toggles, std::vector<bool>{false});
  ads.ready = true;
  manager.ShowRewardedVideo();
  EXPECT_TRUE(log.Contains("ShowRewardAd"));
  EXPECT_EQ(ads.calls.back(), "show rewardedVideo");
  EXPECT_EQ(music.toggles, (std::vector<bool>{false, false}));
  manager.ShowInterstitialAd();
  EXPECT_EQ(ads.calls.back(), "show");
}

TEST_F(AdManagerTest, ListenerPausesMusicOnStartAndResumesWhenTheAdEnds) {
  auto& ads = Use(std::make_unique<engine::SimulatedAdService>(&world));
  auto& music = world.CreateObject("Music").AddComponent<SoundManager>();
  AdManager& manager = Spawn();
  world.Step(0.02f);
  // Gives the simulated network time to load the placement; the assertion below stops the test if
  // it has not.
  Run(1.1f);
  ASSERT_TRUE(ads.IsReady("rewardedVideo"));
  manager.ShowRewardedVideo();
  EXPECT_EQ(ads.showing(), "rewardedVideo");
  EXPECT_EQ(music.toggles, (std::vector<bool>{false, false}));  // the call, then the start
  LogCapture log;
  // The extra 0.1 s carries the run past the end of the ad, so the finish callback has arrived.
  Run(engine::SimulatedAdService::kRewardedSeconds + 0.1f);
  EXPECT_EQ(ads.showing(), "");
  EXPECT_EQ(music.toggles.back(), true);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  // A failed show (asked while the placement reloads) warns and still resumes the music.
  ads.Show("rewardedVideo");
  // The failure is reported during Show itself, so no step is needed before checking.
  EXPECT_TRUE(log.Contains("The ad did not finish due to an error."));
  EXPECT_EQ(music.toggles.back(), true);
}

TEST_F(AdManagerTest, WithoutAMenuSoundManagerAdsStillRun) {
  auto& ads = Use(std::make_unique<RecordingAds>());
  ads.ready = true;
  AdManager& manager = Spawn();
  world.Step(0.02f);
  LogCapture log;
  // No SoundManager exists in this world, so the request to silence the music finds no receiver
  // and must not stop the ad.
  manager.ShowRewardedVideo();
  EXPECT_EQ(ads.calls.back(), "show rewardedVideo");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AdManagerTest, BackButtonFlagIsStoredLowerCasedAndRaisedToSubscribers) {
  AdManager& manager = Spawn();
  world.Step(0.02f);
  LogCapture log;
  manager.SetBackButtonFlag("False");  // nobody listening: only stored
  EXPECT_EQ(AdManager::isShowBackButton(world), "false");
  EXPECT_TRUE(log.Contains("SetBackButtonFlag : False"));
  std::vector<std::string> received;
  auto subscription =
      manager.BackButtonEventReceived.Add([&](const std::string& v) { received.push_back(v); });
  manager.SetBackButtonFlag("TRUE");
  EXPECT_EQ(received, std::vector<std::string>{"true"});
  // The callback captures a local vector by reference, so it has to be removed before that vector
  // goes away. The next call then changes the stored value but adds nothing to received.
  manager.BackButtonEventReceived.Remove(subscription);
  manager.SetBackButtonFlag("false");
  EXPECT_EQ(received.size(), 1u);
  EXPECT_EQ(AdManager::isShowBackButton(world), "false");
}

TEST_F(AdManagerTest, TheFirstManagerSurvivesLoadsAndLaterCopiesRemoveThemselves) {
  AdManager& first = Spawn();
  EXPECT_EQ(AdManager::Instance.get(), &first);
  EXPECT_EQ(first.gameObject().scene(), &world.persistentScene());
  // Still early enough although the manager exists already, because the network is first used in
  // the step below.
  auto& ads = Use(std::make_unique<RecordingAds>());
  AdManager& second = Spawn("AdManager (later scene)");
  // A Ref reads as null once its object is destroyed, which a plain pointer could not show. The
  // reference named second must not be used after the step.
  engine::Ref<engine::SceneObject> secondObject(&second.gameObject());
  world.Step(0.02f);
  EXPECT_EQ(secondObject.get(), nullptr);
  EXPECT_EQ(AdManager::Instance.get(), &first);
  EXPECT_EQ(std::count(ads.calls.begin(), ads.calls.end(), "init 1234567 test"), 1);
}

TEST_F(AdManagerTest, HostCallsArriveByNameOnTheManagersObject) {
  Spawn();
  world.Step(0.02f);
  // The result counts the receivers: 1 here, 0 for an unknown method or an unknown object. Each of
  // those two misses logs a warning.
  EXPECT_EQ(engine::SendHostMessage(world, "AdManager", "SetAdvertisement", "False"), 1);
  EXPECT_FALSE(AdManager::isShowAds(world));
  LogCapture log;
  EXPECT_EQ(engine::SendHostMessage(world, "AdManager", "NoSuchCall", "x"), 0);
  EXPECT_EQ(engine::SendHostMessage(world, "Nobody", "SetAdvertisement", "true"), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

}  // namespace
