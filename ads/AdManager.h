#pragma once
// The game's ads and its end of the bridge to the host application. The first AdManager becomes
// AdManager::Instance and survives every scene load; a later copy removes its own object.
//
// At its first frame it registers with the ad network, initialises it with the game's
// identifier (setting "adGameId", test mode "adTestMode" in project.json) and asks the host
// whether ads may be shown. The host answers through SetAdvertisement and sends the menu's
// back-button flag through SetBackButtonFlag, both by name on this object with one string.
// The menu music pauses while an ad plays. The race kit's HUD offers its rewarded video through
// the kit's RewardedVideoOffer.
#include <memory>
#include <string>

#include "ads/BackButtonEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "hud/RewardedVideoOffer.h"

namespace engine {
class AdService;
enum class ShowResult;
}  // namespace engine

class AdManager : public engine::Behaviour, public Kestrel::RewardedVideoOffer {
 public:
  // The host activity the game asks for the ads status, its static field and its method.
  static constexpr const char* kHostClass = "com.qv.lanternhop.OverrideHostActivity";
  static constexpr const char* kHostInstanceField = "instance";
  static constexpr const char* kHostMethod = "showAdvertisement";
  static constexpr const char* kHostArgument = "Ads_Status";

  static engine::Ref<AdManager> Instance;

  // Raised when the host sends the back-button flag (lower-cased).
  BackButtonEvent BackButtonEventReceived;

  std::string placementId = "banner";
  std::string myPlacementId = "rewardedVideo";

  AdManager();
  ~AdManager() override;

  // Whether ads may be shown (the host's last answer; true until it answers) and the last
  // back-button flag, lower-cased ("true" until the host sends one). Run-wide, across loads.
  static bool isShowAds(engine::World& world);
  static const std::string& isShowBackButton(engine::World& world);

  // ---- the host's calls
  void SetAdvertisement(const std::string& isShow);
  void SetBackButtonFlag(const std::string& isShow);

  // ---- ads
  void ShowBannerAds();
  void HideBannerAds();
  void ShowInterstitialAd();
  void ShowRewardedVideo() override;

  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  class Listener;
  friend class Listener;

  engine::Routine ShowBannerWhenInitialized();
  void AskHostForAdsStatus();
  engine::AdService& ads();
  void OnAdStarted(const std::string& placement);
  void OnAdFinished(const std::string& placement, engine::ShowResult result);

  std::string gameId_;
  bool testMode_ = false;
  bool duplicate_ = false;  // a later copy, removing itself
  std::shared_ptr<Listener> listener_;
};
