#pragma once
// The layout box of a UI object, next to its Transform. Anchors are fractions of the parent's
// box; the pivot is the point of this box that sits at the anchor reference point plus
// anchoredPosition; sizeDelta is the size beyond the anchors' span (the size itself when both
// anchors meet). The Transform's local x/y scale scales the box about its pivot, children too.
// Without a parent box (the canvas object itself) the box is the whole screen.
// The Transform's local z rotation turns the drawn box about its pivot, children with it; the
// layout itself (screenRect, hit tests) stays unrotated.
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

  // Degrees counter-clockwise on screen, in [-180, 180]: this box's z rotation plus every box's above it.
  float screenRotation() const;
  // Where a point of the unrotated layout is drawn once this box's and its parents' rotations
  // (each about its own pivot) apply.
  Vector2 RotatedScreenPoint(Vector2 point) const;
  // The pivot in screen pixels, before any rotation.
  Vector2 screenPivot() const;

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
