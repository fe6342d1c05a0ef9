#pragma once
// The desktop without an ad network: it never initialises and nothing is ever ready, so the
// game's ad calls find nothing to show, as on a phone with no connection.
#include <vector>

#include "engine/platform/AdService.h"

namespace engine {

class NoAdService final : public AdService {
 public:
  const char* name() const override { return "none"; }
  void AddListener(const std::shared_ptr<AdListener>&) override {}
  void RemoveListener(const std::shared_ptr<AdListener>&) override {}
  void Initialize(const std::string& gameId, bool testMode) override;
  bool isInitialized() const override { return false; }
  bool IsReady() const override { return false; }
  bool IsReady(const std::string&) const override { return false; }
  void Show() override {}
  void Show(const std::string&) override {}
  void SetBannerPosition(BannerPosition) override {}
  void ShowBanner(const std::string&) override {}
  void HideBanner(bool) override {}
};

}  // namespace engine
