/*
 * Computes where a UI box lies on screen from its anchors, pivot, offset and size. Compute climbs
 * through parentRect to the canvas, and on the way back each level places its box inside the one
 * above; the size, pivot and scale queries all read that result. No layout is cached, so a changed
 * field or parent shows in the next query. Rotation stays out of Compute and is applied afterwards
 * to single points.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
  // A box on a canvas object has no parent, even when that canvas sits inside another one.
  if (gameObject().GetComponent<Canvas>()) return nullptr;
  for (SceneObject* o = gameObject().parent(); o; o = o->parent()) {
    if (auto* box = o->GetComponent<RectTransform>()) return box;
    // Tested after the box, so a canvas object with a RectTransform is still returned as the
    // parent.
    if (o->GetComponent<Canvas>()) return nullptr;
  }
  return nullptr;
}

Canvas* RectTransform::canvas() const {
  return gameObject().GetComponentInParent<Canvas>();
}

// In a parent box at (0, 0) of 800x600 with scale 2, centred anchors and pivot, anchoredPosition
// (10, 0), sizeDelta (100, 50) and local scale 1 give size 200x100, pivot point (420, 300) and
// corner (320, 250).
RectTransform::Layout RectTransform::Compute() const {
  Rect parent;
  float parentScale = 1.0f;
  if (RectTransform* above = parentRect()) {
    const Layout layout = above->Compute();
    parent = layout.rect;
    parentScale = layout.scale;
  } else {
    Canvas* owner = canvas();
    // Outside any canvas the box is sizeDelta at the origin; anchors and local scale play no part.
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
  // The anchor span is already in pixels, while sizeDelta is in the parent's units and needs its
  // scale.
  Vector2 size = (anchorHigh - anchorLow) + sizeDelta * parentScale;
  // With the anchors apart, the pivot also picks the point between them: anchors at 100 and 300
  // with pivot 0.25 give 150.
  const Vector2 reference =
      Vector2::LerpUnclamped(anchorLow, anchorHigh, 0.0f) + Vector2::Scale(anchorHigh - anchorLow, pivot);
  const Vector2 pivotPoint = reference + anchoredPosition * parentScale;
  const Vector3 local = transform().localScale();
  const Vector2 ownScale{local.x, local.y};
  // The pivot point is fixed before this, so scaling grows the box around it.
  size = Vector2::Scale(size, ownScale);
  const Vector2 corner = pivotPoint - Vector2::Scale(pivot, size);
  return {Rect{corner.x, corner.y, size.x, size.y}, parentScale * ownScale.x};
}

Rect RectTransform::screenRect() const {
  return Compute().rect;
}

namespace {

// The z rotation of a UI object; the identity test keeps unrotated boxes free of trigonometry.
float OwnZDegrees(const Transform& transform) {
  const Quaternion& q = transform.localRotation();
  if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) return 0.0f;
  return transform.localEulerAngles().z;
}

// Counter-clockwise with y up: (1, 0) about the origin by 90 degrees becomes (0, 1).
Vector2 RotateAbout(Vector2 point, Vector2 center, float degrees) {
  const float radians = degrees * Mathf::Deg2Rad;
  const float c = std::cos(radians), s = std::sin(radians);
  const Vector2 d = point - center;
  return {center.x + d.x * c - d.y * s, center.y + d.x * s + d.y * c};
}

}  // namespace

Vector2 RectTransform::screenPivot() const {
  const Rect box = screenRect();
  return box.position() + Vector2::Scale(pivot, box.size());
}

// A box at 350 degrees in a parent at 20 sums to 370, returned as 10.
float RectTransform::screenRotation() const {
  float degrees = 0.0f;
  for (const RectTransform* box = this; box; box = box->parentRect())
    degrees += OwnZDegrees(box->transform());
  // Euler angles come back in [0, 360); the sum reads best as the nearest turn to zero.
  return Mathf::DeltaAngle(0.0f, degrees);
}

Vector2 RectTransform::RotatedScreenPoint(Vector2 point) const {
  // Innermost first: a child turns within its parent's frame, which then turns as a whole.
  for (const RectTransform* box = this; box; box = box->parentRect()) {
    const float degrees = OwnZDegrees(box->transform());
    // The pivot comes from the unrotated layout, which fits because the outer turns have not yet
    // moved the point.
    if (degrees != 0.0f) point = RotateAbout(point, box->screenPivot(), degrees);
  }
  return point;
}

float RectTransform::screenScale() const {
  return Compute().scale;
}

Rect RectTransform::rect() const {
  const Layout layout = Compute();
  // A box scaled to zero would otherwise divide by zero.
  const float scale = layout.scale != 0.0f ? layout.scale : 1.0f;
  const Vector2 size = layout.rect.size() / scale;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// Works for any pivot, since the reference point then lies at the pivot's own fraction of the
// parent. The pivot and local scale are left alone.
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
