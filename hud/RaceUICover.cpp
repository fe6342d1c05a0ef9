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
    coverImages_.clear();
    panel->GetComponentsInChildren(coverImages_);
    for (const engine::Image* image : coverImages_)
      if (image->isActiveAndEnabled() && image->color.a > 0)
        if (const auto* rect = image->GetComponent<engine::RectTransform>()) covered_.push_back(rect->screenRect());
  }
  for (const engine::Camera* view : engine::Camera::allCameras(world()))
    if (view != &main && !view->targetTexture && view->depth > main.depth && view->rect != engine::Rect{0, 0, 1, 1})
      covered_.push_back(view->pixelRect());
  return covered_;
}

}  // namespace Kestrel
