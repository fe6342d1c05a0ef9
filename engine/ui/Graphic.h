#pragma once
// Something a canvas draws in its RectTransform's box: images and texts. raycastTarget decides
// whether it catches the pointer (a label over a button usually should not need to: it passes
// the event up to the button either way).
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

class UiPainter;
class RectTransform;

class Graphic : public Behaviour {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  // Set by a button's colour transition; multiplies `color` when drawn. Not saved.
  Color tint = Color::white();

  // Draws into `box` (screen pixels); `alpha` is the product of the enclosing canvas groups.
  virtual void Paint(UiPainter& painter, const Rect& box, float alpha) const = 0;

  RectTransform* rectTransform() const;
  Color drawColor(float alpha) const {
    Color c = color * tint;
    c.a *= alpha;
    return c;
  }
};

}  // namespace engine
