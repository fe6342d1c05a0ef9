#pragma once
// A coloured box or a sprite. A Filled image shows fillAmount (0..1) of itself: growing from one
// side (Horizontal, Vertical) or sweeping round its centre (Radial360), as timers and gauges do.
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  std::shared_ptr<Texture> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 = left, 1 = right. Vertical: 0 = bottom, 1 = top.
  // Radial360: where the sweep starts, 0 = bottom, 1 = right, 2 = top, 3 = left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void set_fillAmount(float amount);

  void Paint(UiPainter& painter, const Rect& box, float alpha) const override;
  // The box the sprite fills after preserveAspect.
  Rect DrawBox(const Rect& box) const;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
