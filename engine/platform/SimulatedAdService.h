#pragma once
// A stand-in ad network for the desktop (--ads simulated): it initialises a moment after it is
// asked to, has every placement ready once initialised, shows the banner as a strip and full-
// screen ads as overlays (SimulatedAdOverlay), and reports to its listeners as a real network
// would: started when an ad appears, finished after a few seconds or skipped when closed. A
// shown placement loads again for a moment before it is ready once more.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AdService.h"

namespace engine {

class World;
class SimulatedAdOverlay;

class SimulatedAdService final : public AdService {
 public:
  static constexpr float kInitializeSeconds = 1.0f;
  static constexpr float kInterstitialSeconds = 3.0f;
  static constexpr float kRewardedSeconds = 5.0f;
  static constexpr float kReloadSeconds = 2.0f;
  // The placement Show() without a name plays.
  static constexpr const char* kDefaultPlacement = "video";

  // With a world, the banner and the ads are drawn over the game; without one (tests of the
  // service alone) nothing is drawn.
  explicit SimulatedAdService(World* world = nullptr);
  ~SimulatedAdService() override;

  const char* name() const override { return "simulated"; }
  void AddListener(const std::shared_ptr<AdListener>& listener) override;
  void RemoveListener(const std::shared_ptr<AdListener>& listener) override;
  void Initialize(const std::string& gameId, bool testMode) override;
  bool isInitialized() const override { return initialized_; }
  bool IsReady() const override { return IsReady(kDefaultPlacement); }
  bool IsReady(const std::string& placement) const override;
  void Show() override { Show(kDefaultPlacement); }
  void Show(const std::string& placement) override;
  void SetBannerPosition(BannerPosition position) override;
  void ShowBanner(const std::string& placement) override;
  void HideBanner(bool destroy) override;
  void Update(float seconds) override;

  // The player closes the ad on screen: it finishes as skipped.
  void Close();

  bool bannerVisible() const { return bannerVisible_; }
  BannerPosition bannerPosition() const { return bannerPosition_; }
  // The placement on screen now, empty when none is.
  const std::string& showing() const { return showing_; }
  float showRemaining() const { return showRemaining_; }

 private:
  template <class Call>
  void Notify(Call&& call);
  void Finish(ShowResult result);
  void Redraw();

  std::vector<std::weak_ptr<AdListener>> listeners_;
  std::unique_ptr<SimulatedAdOverlay> overlay_;
  bool initializing_ = false;
  bool initialized_ = false;
  float initRemaining_ = 0.0f;
  std::map<std::string, float, std::less<>> reloading_;  // placement -> seconds until ready
  std::string showing_;
  float showRemaining_ = 0.0f;
  bool bannerVisible_ = false;
  bool bannerLoaded_ = false;
  std::string bannerPlacement_;
  BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
};

}  // namespace engine
