#include "hud/HudOcclusionFade.h"

#include <algorithm>
#include <array>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "hud/RaceUI.h"

namespace Kestrel {

const std::vector<HudOcclusionFade::Faded>& HudOcclusionFade::Texts() const {
  // The label's texts, found once with their own alpha, which the fade scales.
  if (!textsFound_) {
    textsFound_ = true;
    for (engine::TextMesh* text : gameObject().GetComponentsInChildren<engine::TextMesh>(true))
      texts_.push_back({text, text->color.a});
  }
  return texts_;
}

bool HudOcclusionFade::ScreenBox(const engine::Camera& camera, engine::Rect& box) const {
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const Faded& faded : Texts()) {
    const engine::TextMesh* text = faded.text.get();
    if (!text || !text->isActiveAndEnabled() || text->text.empty()) continue;
    const engine::Bounds bounds = text->laidOutBounds();
    std::array<engine::Vector3, 8> corners;
    for (int corner = 0; corner < 8; ++corner) corners[static_cast<std::size_t>(corner)] = bounds.Corner(corner);
    camera.WorldToScreenPoints(corners, corners);
    for (const engine::Vector3& s : corners) {
      if (s.z <= 0) return false;  // partly behind the camera: the label is not on screen
      x0 = any ? std::min(x0, s.x) : s.x, y0 = any ? std::min(y0, s.y) : s.y;
      x1 = any ? std::max(x1, s.x) : s.x, y1 = any ? std::max(y1, s.y) : s.y;
      any = true;
    }
  }
  box = engine::Rect::MinMaxRect(x0, y0, x1, y1);
  return any;
}

void HudOcclusionFade::OnLateUpdate() {
  // Between fades a label looks a few times a second: most labels show nothing most of the time,
  // every label looked at costs the frame its data, and a fade that starts a tenth of a second
  // late is not seen. During a fade it moves every frame.
  const float now = world().time().unscaledTime();
  const bool fading = opacity_ > 0.0f && opacity_ < 1.0f;
  if (!fading && now < nextLook_) return;
  nextLook_ = now + kLookInterval;
  RaceUI* hud = RaceUI::instance.get();
  const engine::Camera* camera = engine::Camera::main(world());
  engine::Rect label;
  if (!hud || !camera || !ScreenBox(*camera, label)) return;
  const std::vector<engine::Rect>& covered = hud->CoveredScreenBoxes(*camera);
  const bool under = std::any_of(covered.begin(), covered.end(), [&](const engine::Rect& box) { return box.Overlaps(label); });
  const float wanted = under ? 0.0f : 1.0f;
  if (opacity_ == wanted) return;
  opacity_ = engine::Mathf::MoveTowards(opacity_, wanted, fadeSpeed * world().time().unscaledDeltaTime());
  for (const Faded& faded : Texts())
    if (engine::TextMesh* text = faded.text.get()) text->color.a = faded.alpha * opacity_;
}

}  // namespace Kestrel

BUSGAME_REFLECT(Kestrel::HudOcclusionFade) {
  using Kestrel::HudOcclusionFade;
  type.Base<engine::Behaviour>()
      .Field("fadeSpeed", &HudOcclusionFade::fadeSpeed)
      .Property("opacity", &HudOcclusionFade::opacity);
}
