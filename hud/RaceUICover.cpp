// The part of the screen the race HUD covers, for what is drawn in the 3D world under it.
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "hud/RaceUI.h"

namespace Kestrel {

const std::vector<engine::Rect>& RaceUI::CoveredScreenBoxes(const engine::Camera& main) {
  const std::uint64_t frame = world().time().frameCount() + 1;  // 0: never worked out
  if (coveredFrame_ == frame && coveredFor_ == &main) return covered_;
  coveredFrame_ = frame;
  coveredFor_ = &main;
  covered_.clear();
  if (const engine::SceneObject* panel = racePanel.get(); panel && panel->activeInHierarchy()) {
    // The panel's images, gathered once: the HUD's layout is the scene's, and which of them show
    // is read from each frame by frame.
    if (coverPanel_ != panel) {
      coverPanel_ = panel;
      std::vector<engine::Image*> images;
      panel->GetComponentsInChildren(images, true);
      coverImages_.assign(images.begin(), images.end());
    }
    for (const ImageRef& ref : coverImages_)
      if (const engine::Image* image = ref.get(); image && image->isActiveAndEnabled() && image->color.a > 0)
        if (const auto* rect = image->GetComponent<engine::RectTransform>()) covered_.push_back(rect->screenRect());
  }
  for (const engine::Camera* view : engine::Camera::allCameras(world()))
    if (view != &main && !view->targetTexture && view->depth > main.depth && view->rect != engine::Rect{0, 0, 1, 1})
      covered_.push_back(view->pixelRect());
  return covered_;
}

}  // namespace Kestrel
