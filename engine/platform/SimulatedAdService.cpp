/*
 * Plays the part of an ad network with timers that Update counts down: initialisation, the ad on
 * screen and the reload of shown placements. Show starts an ad, and Finish ends it, either when
 * its time runs out in Update or when Close is called. Changes to the banner or the ad go through
 * Redraw, which hands the whole visible state to the overlay. Without an overlay the timers and
 * callbacks work the same. Listeners are told after the state has changed, so they can call back
 * into the service.
 */
#include "engine/platform/SimulatedAdService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/SimulatedAdOverlay.h"

namespace engine {

SimulatedAdService::SimulatedAdService(World* world) {
  // The overlay belongs to this service, so the captured this is valid for as long as the overlay
  // lives.
  if (world) overlay_ = std::make_unique<SimulatedAdOverlay>(*world, [this] { Close(); });
}

// Defined here because the unique_ptr needs the complete SimulatedAdOverlay type to delete it, and
// the header only declares it.
SimulatedAdService::~SimulatedAdService() = default;

void SimulatedAdService::AddListener(const std::shared_ptr<AdListener>& listener) {
  if (!listener) return;
  // Removing first keeps a listener that registers twice from being told twice.
  RemoveListener(listener);
  listeners_.push_back(listener);
}

void SimulatedAdService::RemoveListener(const std::shared_ptr<AdListener>& listener) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [&](const std::weak_ptr<AdListener>& held) {
                                    auto live = held.lock();
                                    // Entries whose listener is gone are cleared out along the
                                    // way.
                                    return !live || live == listener;
                                  }),
                   listeners_.end());
}

template <class Call>
void SimulatedAdService::Notify(Call&& call) {
  // A copy: a listener may register or unregister while it is told.
  std::vector<std::weak_ptr<AdListener>> listeners = listeners_;
  for (const auto& held : listeners)
    if (auto listener = held.lock()) call(*listener);
}

void SimulatedAdService::Initialize(const std::string& gameId, bool testMode) {
  // A repeated call neither restarts the wait nor initialises again.
  if (initializing_ || initialized_) return;
  initializing_ = true;
  initRemaining_ = kInitializeSeconds;
  Log::Info("ads: simulated network initialising for game {}{}", gameId, testMode ? " (test mode)" : "");
}

bool SimulatedAdService::IsReady(const std::string& placement) const {
  // One ad plays at a time, so while one is on screen no placement is ready.
  if (!initialized_ || !showing_.empty()) return false;
  auto found = reloading_.find(placement);
  // A placement that has not been shown yet has no entry and counts as ready, whatever its name.
  return found == reloading_.end() || found->second <= 0.0f;
}

void SimulatedAdService::Show(const std::string& placement) {
  if (!IsReady(placement)) {
    // As a real network does: an error, then the show is over before it began.
    const std::string why = initialized_ ? "is not ready" : "cannot show before the network is initialised";
    Notify([&](AdListener& l) { l.OnAdError("placement '" + placement + "' " + why); });
    Notify([&](AdListener& l) { l.OnAdFinished(placement, ShowResult::Failed); });
    return;
  }
  showing_ = placement;
  showRemaining_ = placement == "rewardedVideo" ? kRewardedSeconds : kInterstitialSeconds;
  Redraw();
  Notify([&](AdListener& l) { l.OnAdStarted(placement); });
}

void SimulatedAdService::Close() {
  if (!showing_.empty()) Finish(ShowResult::Skipped);
}

void SimulatedAdService::Finish(ShowResult result) {
  // Copied because showing_ is cleared next, while the map and the listeners still need the name.
  const std::string placement = showing_;
  // Cleared before the listeners hear of it, so OnAdFinished may already show another placement;
  // the same one is refused until its reload is over.
  showing_.clear();
  showRemaining_ = 0.0f;
  reloading_[placement] = kReloadSeconds;
  Redraw();
  Notify([&](AdListener& l) { l.OnAdFinished(placement, result); });
}

void SimulatedAdService::SetBannerPosition(BannerPosition position) {
  // Kept even while no banner is visible, and used when one is shown.
  bannerPosition_ = position;
  Redraw();
}

void SimulatedAdService::ShowBanner(const std::string& placement) {
  if (!initialized_) {
    Notify([&](AdListener& l) {
      l.OnAdError("banner '" + placement + "' cannot show before the network is initialised");
    });
    return;
  }
  bannerPlacement_ = placement;
  bannerLoaded_ = true;
  bannerVisible_ = true;
  Redraw();
}

void SimulatedAdService::HideBanner(bool destroy) {
  bannerVisible_ = false;
  if (destroy) bannerLoaded_ = false;
  Redraw();
}

void SimulatedAdService::Update(float seconds) {
  if (initializing_) {
    initRemaining_ -= seconds;
    if (initRemaining_ <= 0.0f) {
      initializing_ = false;
      initialized_ = true;
      Log::Info("ads: simulated network ready");
      for (const char* placement : {kDefaultPlacement, "rewardedVideo"})
        Notify([&](AdListener& l) { l.OnAdReady(placement); });
    }
  }
  // Names are collected first and announced after the loop, because a callback can lead to Finish,
  // which writes to reloading_.
  std::vector<std::string> readyAgain;
  for (auto& [placement, remaining] : reloading_) {
    // Finished entries stay in the map at zero or below and are skipped, so each reload is
    // announced once. With steps of 0.5, a reload of 2 seconds is announced on the fourth update.
    if (remaining <= 0.0f) continue;
    remaining -= seconds;
    if (remaining <= 0.0f) readyAgain.push_back(placement);
  }
  for (const auto& placement : readyAgain) Notify([&](AdListener& l) { l.OnAdReady(placement); });
  if (!showing_.empty()) {
    showRemaining_ -= seconds;
    if (showRemaining_ <= 0.0f) {
      Finish(ShowResult::Finished);
    } else if (overlay_) {
      // Only the number changes here, so the full Redraw is not needed.
      overlay_->SetCountdown(showRemaining_);
    }
  }
}

void SimulatedAdService::Redraw() {
  if (!overlay_) return;
  overlay_->ShowBanner(bannerVisible_, bannerPosition_, bannerPlacement_);
  // An empty showing_ takes the full-screen ad down.
  overlay_->ShowFullScreen(showing_, showRemaining_);
}

}  // namespace engine
