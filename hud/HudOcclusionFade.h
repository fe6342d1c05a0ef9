#pragma once
// Fades a label in the 3D world (a racer's name over its car) out while any part of it lies under
// the race HUD: the panels of the race panel and the views drawn over the main camera (the
// minimap). A label half under the pause button or the position box reads as clutter; it comes
// back as soon as it is clear again. Only the label's text colours change, so what the label
// shows and when it is switched on stay the label's own business.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {
class Camera;
class TextMesh;
}  // namespace engine

namespace Kestrel {

class HudOcclusionFade : public engine::Behaviour {
 public:
  float fadeSpeed = 8.0f;  // opacity a second, in unscaled time: a quick fade, not a blink

  void OnLateUpdate() override;

  // How opaque the label is now: 1 clear of the HUD, 0 under it.
  float opacity() const { return opacity_; }
  // The screen box of the label's shown texts, in pixels of `camera`; false when none shows.
  bool ScreenBox(const engine::Camera& camera, engine::Rect& box) const;

 private:
  struct Faded {
    engine::Ref<engine::TextMesh> text;
    float alpha;  // the text's own alpha, which the fade scales
  };
  const std::vector<Faded>& Texts() const;

  mutable std::vector<Faded> texts_;
  mutable bool textsFound_ = false;
  float opacity_ = 1.0f;
  static constexpr float kLookInterval = 0.1f;  // unscaled seconds between looks, between fades
  float nextLook_ = 0.0f;
};

}  // namespace Kestrel
