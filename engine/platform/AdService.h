#pragma once
// What the game asks of an ad network: listeners, initialisation with the game's identifier,
// readiness and display of placements, and a banner. The desktop has no ad network
// (NoAdService) unless the run asks for the simulated one (SimulatedAdService).
//
// Listeners are held weakly: a listener that goes away without unregistering is simply no
// longer called. Callbacks arrive on the main thread, from the platform's frame update.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class ShowResult { Failed, Skipped, Finished };
enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

const char* ToString(ShowResult result);

class AdListener {
 public:
  virtual ~AdListener() = default;
  virtual void OnAdReady(const std::string& placement) = 0;
  virtual void OnAdError(const std::string& message) = 0;
  virtual void OnAdStarted(const std::string& placement) = 0;
  virtual void OnAdFinished(const std::string& placement, ShowResult result) = 0;
};

class AdService {
 public:
  virtual ~AdService() = default;
  virtual const char* name() const = 0;

  virtual void AddListener(const std::shared_ptr<AdListener>& listener) = 0;
  virtual void RemoveListener(const std::shared_ptr<AdListener>& listener) = 0;

  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool isInitialized() const = 0;

  // The default placement is the interstitial.
  virtual bool IsReady() const = 0;
  virtual bool IsReady(const std::string& placement) const = 0;
  virtual void Show() = 0;
  virtual void Show(const std::string& placement) = 0;

  virtual void SetBannerPosition(BannerPosition position) = 0;
  virtual void ShowBanner(const std::string& placement) = 0;
  // destroy = false keeps the banner loaded so that it shows again at once.
  virtual void HideBanner(bool destroy) = 0;

  // Advances the network's own clock (unscaled seconds): loading, ad playback.
  virtual void Update(float /*seconds*/) {}
};

}  // namespace engine
