#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
  if (gameObject().GetComponent<Canvas>()) return nullptr;
  for (SceneObject* o = gameObject().parent(); o; o = o->parent()) {
    if (auto* box = o->GetComponent<RectTransform>()) return box;
    if (o->GetComponent<Canvas>()) return nullptr;
  }
  return nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

RectTransform::Layout RectTransform::Compute() const {
  Rect parent;
  float parentScale = 1.0f;
  if (RectTransform* above = parentRect()) {
    const Layout layout = above->Compute();
    parent = layout.rect;
    parentScale = layout.scale;
  } else {
    Canvas* owner = canvas();
    if (!owner) return {Rect{0, 0, sizeDelta.x, sizeDelta.y}, 1.0f};
    parent = owner->screenRect();
    parentScale = owner->scaleFactor();
    // The canvas object's own box is the screen.
    if (owner->gameObject().id() == gameObject().id()) return {parent, parentScale};
  }
  const Vector2 parentMin = parent.position();
  const Vector2 parentSize = parent.size();
  const Vector2 anchorLow = parentMin + Vector2::Scale(anchorMin, parentSize);
  const Vector2 anchorHigh = parentMin + Vector2::Scale(anchorMax, parentSize);
  Vector2 size = (anchorHigh - anchorLow) + sizeDelta * parentScale;
  const Vector2 reference = Vector2::LerpUnclamped(anchorLow, anchorHigh, 0.0f) +
                            Vector2::Scale(anchorHigh - anchorLow, pivot);
  const Vector2 pivotPoint = reference + anchoredPosition * parentScale;
  const Vector3 local = transform().localScale();
  const Vector2 ownScale{local.x, local.y};
  size = Vector2::Scale(size, ownScale);
  const Vector2 corner = pivotPoint - Vector2::Scale(pivot, size);
  return {Rect{corner.x, corner.y, size.x, size.y}, parentScale * ownScale.x};
}

Rect RectTransform::screenRect() const { return Compute().rect; }

float RectTransform::screenScale() const { return Compute().scale; }

Rect RectTransform::rect() const {
  const Layout layout = Compute();
  const float scale = layout.scale != 0.0f ? layout.scale : 1.0f;
  const Vector2 size = layout.rect.size() / scale;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::StretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

}  // namespace engine

BUSGAME_REFLECT(engine::RectTransform) {
  type.Base<engine::Behaviour>()
      .Field("anchorMin", &engine::RectTransform::anchorMin)
      .Field("anchorMax", &engine::RectTransform::anchorMax)
      .Field("pivot", &engine::RectTransform::pivot)
      .Field("anchoredPosition", &engine::RectTransform::anchoredPosition)
      .Field("sizeDelta", &engine::RectTransform::sizeDelta);
}
