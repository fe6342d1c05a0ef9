/*
 * Holds one replaceable backend each for ads, host and links, and forwards the game's requests to
 * them. Until the application swaps them, there are no ads, host lookups throw, and accepted links
 * are only recorded. The Use functions ignore null, so the accessors can dereference the pointers
 * unchecked.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/NoAdService.h"

namespace engine {

Platform::Platform(World& world)
    : world_(world),
      ads_(std::make_unique<NoAdService>()),
      host_(std::make_unique<DesktopHostBridge>()),
      linkOpener_(std::make_unique<RecordingLinkOpener>()) {}

Platform::~Platform() = default;

void Platform::Quit() {
  Log::Info("quit requested");
  world_.RequestQuit();
}

void Platform::Unload() {
  Log::Info("unload requested: the desktop has no host application to return to, so the game quits");
  world_.RequestQuit();
}

bool Platform::OpenLink(const std::string& url) {
  if (!IsOpenableLink(url)) {
    Log::Warning("not opening '{}': only http and https links are opened", url);
    return false;
  }
  Log::Info("opening link {}", url);
  return linkOpener_->Open(url);
}

// Replacing a backend destroys the previous one, so a reference obtained earlier from linkOpener()
// must not be kept across this call. The same holds for ads() and hostBridge().
void Platform::UseLinkOpener(std::unique_ptr<LinkOpener> opener) {
  if (opener) linkOpener_ = std::move(opener);
}

void Platform::UseAdService(std::unique_ptr<AdService> service) {
  if (service) ads_ = std::move(service);
}

void Platform::UseHostBridge(std::unique_ptr<HostBridge> bridge) {
  if (bridge) host_ = std::move(bridge);
}

void Platform::PollInput() {
  ads_->Update(world_.time().unscaledDeltaTime());
}

}  // namespace engine
