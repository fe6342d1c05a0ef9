#include "hud/HudOcclusionFade.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/RaceUI.h"

namespace Kestrel {

bool HudOcclusionFade::ScreenBox(const engine::Camera& camera, engine::Rect& box) const {
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const engine::TextMesh* text : gameObject().GetComponentsInChildren<engine::TextMesh>()) {
    if (!text->isActiveAndEnabled() || text->text.empty() || !text->DrawMesh()) continue;
    const engine::Bounds bounds = text->bounds();
    for (int corner = 0; corner < 8; ++corner) {
      const engine::Vector3 s = camera.WorldToScreenPoint(bounds.Corner(corner));
      if (s.z <= 0) return false;  // partly behind the camera: the label is not on screen
      x0 = any ? std::min(x0, s.x) : s.x, y0 = any ? std::min(y0, s.y) : s.y;
      x1 = any ? std::max(x1, s.x) : s.x, y1 = any ? std::max(y1, s.y) : s.y;
      any = true;
    }
  }
  box = engine::Rect::MinMaxRect(x0, y0, x1, y1);
  return any;
}

std::vector<engine::Rect> HudOcclusionFade::HudBoxes(const engine::Camera& main) const {
  std::vector<engine::Rect> boxes;
  if (const RaceUI* ui = RaceUI::instance.get()) {
    if (const engine::SceneObject* panel = ui->racePanel.get(); panel && panel->activeInHierarchy()) {
      for (const engine::Image* image : panel->GetComponentsInChildren<engine::Image>())
        if (image->isActiveAndEnabled() && image->color.a > 0)
          if (const auto* rect = image->GetComponent<engine::RectTransform>()) boxes.push_back(rect->screenRect());
    }
  }
  // Views drawn over the main one in a corner of the screen, as the minimap is.
  for (const engine::Camera* view : engine::Camera::allCameras(world()))
    if (view != &main && !view->targetTexture && view->depth > main.depth && view->rect != engine::Rect{0, 0, 1, 1})
      boxes.push_back(view->pixelRect());
  return boxes;
}

void HudOcclusionFade::OnLateUpdate() {
  const engine::Camera* camera = engine::Camera::main(world());
  engine::Rect label;
  if (!camera || !ScreenBox(*camera, label)) return;
  const std::vector<engine::Rect> hud = HudBoxes(*camera);
  const bool covered = std::any_of(hud.begin(), hud.end(), [&](const engine::Rect& box) { return box.Overlaps(label); });
  const float wanted = covered ? 0.0f : 1.0f;
  if (opacity_ == wanted && !texts_.empty()) return;
  opacity_ = engine::Mathf::MoveTowards(opacity_, wanted, fadeSpeed * world().time().unscaledDeltaTime());
  Apply();
}

void HudOcclusionFade::Apply() {
  if (texts_.empty())
    for (engine::TextMesh* text : gameObject().GetComponentsInChildren<engine::TextMesh>(true)) texts_.push_back({text, text->color.a});
  for (const Faded& faded : texts_)
    if (engine::TextMesh* text = faded.text.get()) text->color.a = faded.alpha * opacity_;
}

}  // namespace Kestrel

BUSGAME_REFLECT(Kestrel::HudOcclusionFade) {
  using Kestrel::HudOcclusionFade;
  type.Base<engine::Behaviour>()
      .Field("fadeSpeed", &HudOcclusionFade::fadeSpeed)
      .Property("opacity", &HudOcclusionFade::opacity);
}
