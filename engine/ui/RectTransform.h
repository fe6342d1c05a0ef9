#pragma once
// The layout box of a UI object, next to its Transform. Anchors are fractions of the parent's
// box; the pivot is the point of this box that sits at the anchor reference point plus
// anchoredPosition; sizeDelta is the size beyond the anchors' span (the size itself when both
// anchors meet). The Transform's local x/y scale scales the box about its pivot, children too.
// Without a parent box (the canvas object itself) the box is the whole screen.
#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;

class RectTransform : public Behaviour {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0.0f, 0.0f};
  Vector2 sizeDelta{100.0f, 100.0f};

  // The box in screen pixels, origin bottom left.
  Rect screenRect() const;
  // The box in its own units, relative to the pivot (x, y = -pivot * size).
  Rect rect() const;
  // Pixels per own unit: the canvas scale times every scale on the way down.
  float screenScale() const;
  bool ContainsScreenPoint(Vector2 point) const { return screenRect().Contains(point); }

  // The nearest box above this one, or null at the canvas.
  RectTransform* parentRect() const;
  Canvas* canvas() const;

  // Stretches to fill the parent exactly.
  void StretchToParent();

 private:
  struct Layout {
    Rect rect;
    float scale;
  };
  Layout Compute() const;
};

}  // namespace engine
