#pragma once
// How the simulated ad network looks: a banner strip and a full-screen ad with a countdown and a
// close button, built from UI objects on a canvas of their own above every game canvas. The
// objects live with the survive-load objects, so ads stay up across scene loads.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/platform/AdService.h"

namespace engine {

class World;
class SceneObject;
class Text;

class SimulatedAdOverlay {
 public:
  // Sorting order of the ad canvas: above any game canvas.
  static constexpr int kSortingOrder = 30000;

  SimulatedAdOverlay(World& world, std::function<void()> onClose);
  ~SimulatedAdOverlay();
  SimulatedAdOverlay(const SimulatedAdOverlay&) = delete;
  SimulatedAdOverlay& operator=(const SimulatedAdOverlay&) = delete;

  void ShowBanner(bool visible, BannerPosition position, const std::string& placement);
  // An empty placement takes the full-screen ad down.
  void ShowFullScreen(const std::string& placement, float remainingSeconds);
  void SetCountdown(float remainingSeconds);

 private:
  SceneObject& Root();
  void BuildBanner(SceneObject& root);
  void BuildFullScreen(SceneObject& root);

  World& world_;
  std::function<void()> onClose_;
  Ref<SceneObject> root_;
  Ref<SceneObject> banner_;
  Ref<SceneObject> fullScreen_;
  Ref<Text> bannerText_;
  Ref<Text> title_;
  Ref<Text> countdown_;
  int shownSeconds_ = -1;
};

}  // namespace engine
