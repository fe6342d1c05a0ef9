#pragma once
// The world's link to the machine it runs on: quitting, unloading, opening links, the ad network
// and the host application. The backends are chosen by the application (a desktop has no ad
// network unless the run asks for the simulated one, and never a host application); tests swap
// in their own.
//
//   auto& platform = world.System<Platform>();
//   platform.OpenLink("https://example.org/more-games");
//   if (platform.ads().IsReady("rewardedVideo")) platform.ads().Show("rewardedVideo");
#include <memory>
#include <string>

#include "engine/core/WorldSystem.h"
#include "engine/platform/AdService.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/LinkOpener.h"

namespace engine {

class World;

class Platform final : public WorldSystem {
 public:
  explicit Platform(World& world);
  ~Platform() override;

  // Ends the run once this frame is over.
  void Quit();
  // A phone build hands control back to its host; the desktop has none, so it quits.
  void Unload();
  // Opens an http or https link with the desktop's browser; anything else is refused with a
  // warning (false), so a stored or scene-set text can never start a program or open a file.
  bool OpenLink(const std::string& url);
  void UseLinkOpener(std::unique_ptr<LinkOpener> opener);
  LinkOpener& linkOpener() { return *linkOpener_; }

  AdService& ads() { return *ads_; }
  void UseAdService(std::unique_ptr<AdService> service);
  HostBridge& hostBridge() { return *host_; }
  void UseHostBridge(std::unique_ptr<HostBridge> bridge);

  // After the input: the ad network's clock runs in unscaled time, so ads finish while the game
  // is paused, and its callbacks arrive before the frame's updates.
  int order() const override { return 100; }
  void PollInput() override;

 private:
  World& world_;
  std::unique_ptr<AdService> ads_;
  std::unique_ptr<HostBridge> host_;
  std::unique_ptr<LinkOpener> linkOpener_;
};

}  // namespace engine
