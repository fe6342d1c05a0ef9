/*
 * Sits between the host application, the ad network and the menu music. Host messages reach the
 * operations reflected at the bottom, which store their value in the world's AdFlags; the methods
 * that show ads read that flag before they touch the ad service. Network callbacks come back
 * through Listener and switch the music. OnCreate has to run before OnStart, because it decides
 * which copy is the duplicate and reads the identifier that OnStart hands to the network.
 */
#include "ads/AdManager.h"

#include <algorithm>
#include <cctype>

#include "ads/AdFlags.h"
#include "ads/MenuMusic.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AdService.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/Reflect.h"
#include "engine/scenes/ProjectSettings.h"

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// "1234567" passes, while "123456" and "12345a" do not. The result only decides whether OnCreate
// logs a warning; the identifier is used either way.
bool IsSevenDigits(const std::string& id) {
  return id.size() == 7 &&
         std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The identifier the project ships with, used when project.json has none.
constexpr const char* kFallbackGameId = "1234567";

}  // namespace

// The ad network holds its listeners weakly; this one forwards to the manager while it lives.
class AdManager::Listener final : public engine::AdListener {
 public:
  explicit Listener(AdManager& manager) : manager_(&manager) {}
  void OnAdReady(const std::string&) override {}
  void OnAdError(const std::string&) override {}
  void OnAdStarted(const std::string& placement) override {
    // The reference yields null once the manager is gone, so a late callback is dropped.
    if (AdManager* manager = manager_.get()) manager->OnAdStarted(placement);
  }
  void OnAdFinished(const std::string& placement, engine::ShowResult result) override {
    if (AdManager* manager = manager_.get()) manager->OnAdFinished(placement, result);
  }

 private:
  engine::Ref<AdManager> manager_;
};

engine::Ref<AdManager> AdManager::Instance;

AdManager::AdManager() : gameId_(kFallbackGameId) {}
AdManager::~AdManager() = default;

bool AdManager::isShowAds(engine::World& world) {
  return AdFlags::Of(world).isShowAds;
}
const std::string& AdManager::isShowBackButton(engine::World& world) {
  return AdFlags::Of(world).isShowBackButton;
}

engine::AdService& AdManager::ads() {
  return world().System<engine::Platform>().ads();
}

void AdManager::OnCreate() {
  // Each world (each test) has its own first manager; a copy only ever meets one of its world.
  if (AdManager* first = Instance.get(); first && first != this && &first->world() == &world()) {
    // OnStart checks this mark, so a copy awaiting removal never registers a listener or
    // initialises the network a second time.
    duplicate_ = true;
    world().Destroy(gameObject());
    return;
  }
  // Reached when there is no live instance or when it belongs to another world, so a new world's
  // manager replaces the old reference.
  Instance = this;
  world().DontDestroyOnLoad(gameObject());
  // The identifier and test flag are project settings, so a release build changes data, not code.
  auto& settings = world().System<engine::ProjectSettings>();
  gameId_ = settings.Setting("adGameId", kFallbackGameId);
  testMode_ = settings.SettingBool("adTestMode", false);
  if (!IsSevenDigits(gameId_))
    engine::Log::Warning("project.json setting \"adGameId\": '{}' is not a 7-digit game identifier", gameId_);
}

void AdManager::OnStart() {
  if (duplicate_) return;
  // This member keeps the listener alive: the network's weak hold alone would let it expire as
  // soon as OnStart returned. It is added before Initialize so that it is in place for whatever
  // initialisation reports.
  listener_ = std::make_shared<Listener>(*this);
  ads().AddListener(listener_);
  ads().Initialize(gameId_, testMode_);
  AskHostForAdsStatus();
}

void AdManager::OnDestroy() {
  // Null when OnStart never ran or returned early for a duplicate; there is nothing to remove
  // then.
  if (listener_) ads().RemoveListener(listener_);
  listener_.reset();
}

void AdManager::AskHostForAdsStatus() {
  // The host answers later, through SetAdvertisement. On any failure the game goes on without
  // an answer: ads stay allowed and no banner is requested.
  try {
    auto hostClass = world().System<engine::Platform>().hostBridge().OpenClass(kHostClass);
    // Thrown only to reach the catch below, so a missing class or object ends in the same single
    // warning as a failing call.
    if (!hostClass) throw engine::HostBridgeError(std::string("class ") + kHostClass + " not found");
    auto activity = hostClass->GetStaticObject(kHostInstanceField);
    if (!activity)
      throw engine::HostBridgeError(std::string("static field \"") + kHostInstanceField +
                                    "\" holds no object");
    activity->Call(kHostMethod, {kHostArgument});
  } catch (const std::exception& error) {
    engine::Log::Warning("Exception during showHostMainWindow {}", error.what());
  }
}

void AdManager::SetAdvertisement(const std::string& isShow) {
  engine::Log::Info("Received ads status : " + isShow);
  // Only "true" in any letter case allows ads: "TRUE" gives true, while "1", "yes" and an empty
  // string give false. The flag must be stored before the branch, since ShowBannerAds reads it
  // again.
  AdFlags::Of(world()).isShowAds = Lower(isShow) == "true";
  if (AdFlags::Of(world()).isShowAds)
    ShowBannerAds();
  else
    HideBannerAds();
}

void AdManager::SetBackButtonFlag(const std::string& isShow) {
  engine::Log::Info("SetBackButtonFlag : " + isShow);
  // Kept as text, not reduced to a bool, so subscribers receive whatever word the host sent. It is
  // stored before the event is raised, so a handler that reads AdFlags sees the new value.
  const std::string flag = Lower(isShow);
  AdFlags::Of(world()).isShowBackButton = flag;
  if (BackButtonEventReceived.hasSubscribers()) BackButtonEventReceived.Raise(flag);
}

void AdManager::ShowBannerAds() {
  const bool show = AdFlags::Of(world()).isShowAds;
  engine::Log::Info(std::string("ShowBannerAds ") + (show ? "True" : "False"));
  if (!show) return;
  engine::Log::Info("Show Banner Ads");
  ads().SetBannerPosition(engine::BannerPosition::TopCenter);
  StartRoutine(ShowBannerWhenInitialized());
}

engine::Routine AdManager::ShowBannerWhenInitialized() {
  // The flag is read once: a "false" that arrives while this waits still lets the banner show
  // once the network is ready (HideBannerAds has already run by then and does not run again).
  if (!AdFlags::Of(world()).isShowAds) co_return;
  // Checks at once, then every half second without a limit. If the network becomes ready after 1.2
  // seconds, the checks at 0, 0.5 and 1.0 fail and the banner is shown at about 1.5.
  while (true) {
    if (ads().isInitialized()) {
      ads().ShowBanner(placementId);
      co_return;
    }
    co_await engine::WaitSeconds{0.5f};
  }
}

void AdManager::HideBannerAds() {
  engine::Log::Info("Hide banner ads");
  ads().HideBanner(false);
}

void AdManager::ShowInterstitialAd() {
  if (!AdFlags::Of(world()).isShowAds) return;
  if (ads().IsReady())
    ads().Show();
  else
    engine::Log::Info("Interstitial ad not ready at the moment! Please try again later!");
}

void AdManager::ShowRewardedVideo() {
  if (!AdFlags::Of(world()).isShowAds) return;
  if (ads().IsReady(myPlacementId)) {
    engine::Log::Info("ShowRewardAd");
    ads().Show(myPlacementId);
  } else {
    engine::Log::Info("Rewarded video is not ready at the moment! Please try again later!");
  }
  ToggleMenuMusicForAds(world(), false);
}

// The placement is ignored, so the music pauses for whichever ad the network reports as started.
void AdManager::OnAdStarted(const std::string&) {
  ToggleMenuMusicForAds(world(), false);
}

// The music resumes for every result, a failed ad included; a failure only adds the warning.
void AdManager::OnAdFinished(const std::string&, engine::ShowResult result) {
  if (result == engine::ShowResult::Failed) engine::Log::Warning("The ad did not finish due to an error.");
  ToggleMenuMusicForAds(world(), true);
}

// The operation strings are the names callers outside the code use, the host among them, so
// renaming one breaks those calls without a compile error.
BUSGAME_REFLECT(AdManager) {
  type.Base<engine::Behaviour>()
      .Field("placementId", &AdManager::placementId)
      .Field("myPlacementId", &AdManager::myPlacementId)
      .Operation("SetAdvertisement", &AdManager::SetAdvertisement)
      .Operation("SetBackButtonFlag", &AdManager::SetBackButtonFlag)
      .Operation("ShowBannerAds", &AdManager::ShowBannerAds)
      .Operation("HideBannerAds", &AdManager::HideBannerAds)
      .Operation("ShowInterstitialAd", &AdManager::ShowInterstitialAd)
      .Operation("ShowRewardedVideo", &AdManager::ShowRewardedVideo);
}
