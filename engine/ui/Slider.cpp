/*
 * Holds a value within a range, shows it through the anchors of the fill and handle boxes, and
 * reports changes. Presses, drags, SlideTo and property writes on a live slider meet in Set, which
 * cleans and stores the value, moves the boxes and then notifies. Before creation set_value
 * bypasses all that, and OnCreate cleans the stored value without notifying.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The bounds are sorted first, so a range with minValue above maxValue still clamps. With
// wholeNumbers, 2.5 becomes 2 and 3.5 becomes 4.
float Slider::Clean(float value) const {
  const float low = Mathf::Min(minValue, maxValue);
  const float high = Mathf::Max(minValue, maxValue);
  float v = Mathf::Clamp(value, low, high);
  if (wholeNumbers) v = std::nearbyint(v);  // halves to even, as all rounding in the engine
  return v;
}

void Slider::set_value(float value) {
  // While a scene loads, the range may arrive after the value: keep it as written until OnCreate.
  if (!created()) {
    value_ = value;
    return;
  }
  Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const {
  // An empty range has no fraction to compute; the slider then shows its start.
  if (maxValue == minValue) return 0.0f;
  return Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::set_normalizedValue(float t) { set_value(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t))); }

// True means the move was accepted, even if the cleaned value stayed the same.
bool Slider::SlideTo(float value) {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  Set(value, true);
  return true;
}

void Slider::Set(float value, bool notify) {
  const float clean = Clean(value);
  // Compared after cleaning: with wholeNumbers, a drag from 3.2 to 3.4 stays at 3 and notifies
  // nobody.
  const bool changed = clean != value_;
  value_ = clean;
  UpdateVisuals();
  if (!changed || !notify || !attached()) return;
  const CallArg arg(value_);
  InvokeBindings(*this, onValueChanged, &arg);
  // Iterates over a copy, so a listener may add or clear listeners while it runs.
  const auto listeners = listeners_;
  for (const auto& listener : listeners) world().Guard(this, "slider change listener", [&] { listener(value_); });
}

void Slider::OnCreate() {
  value_ = Clean(value_);
  UpdateVisuals();
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

// Touches only the anchors along the slider's axis. At 0.3 the fill spans 0 to 0.3 and the handle
// sits at 0.3; reversed, the fill spans 0.7 to 1 and the handle sits at 0.7.
void Slider::UpdateVisuals() {
  const int axis = horizontal() ? 0 : 1;
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin[axis] = reversed() ? 1.0f - t : 0.0f;
    fill->anchorMax[axis] = reversed() ? 1.0f : t;
  }
  if (RectTransform* handle = handleRect.get()) {
    const float at = reversed() ? 1.0f - t : t;
    handle->anchorMin[axis] = at;
    handle->anchorMax[axis] = at;
  }
}

// Measures against the parent of the handle or fill because their anchors are fractions of that
// box. On a track starting at 100 and 200 long, a pointer at 150 gives 0.25, or 0.75 when
// reversed. Points beyond the ends clamp to them.
void Slider::DragTo(Vector2 screenPoint) {
  if (!IsInteractable()) return;
  // The track is the box the handle (or the fill) moves in.
  RectTransform* track = nullptr;
  if (RectTransform* handle = handleRect.get()) track = handle->parentRect();
  if (!track)
    if (RectTransform* fill = fillRect.get()) track = fill->parentRect();
  if (!track) track = GetComponent<RectTransform>();
  if (!track) return;
  const Rect box = track->screenRect();
  const int axis = horizontal() ? 0 : 1;
  const float length = axis == 0 ? box.width : box.height;
  if (length <= 0.0f) return;
  float t = (screenPoint[axis] - (axis == 0 ? box.x : box.y)) / length;
  if (reversed()) t = 1.0f - t;
  Set(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t)), true);
}

// The value jumps to the pointer on the press itself, before any drag.
void Slider::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  DragTo(event.position);
}

void Slider::OnDrag(const PointerEvent& event) { DragTo(event.position); }

}  // namespace engine

BUSGAME_REFLECT_ENUM(engine::SliderDirection) {
  using engine::SliderDirection;
  e.Value(SliderDirection::LeftToRight, "LeftToRight").Value(SliderDirection::RightToLeft, "RightToLeft")
      .Value(SliderDirection::BottomToTop, "BottomToTop").Value(SliderDirection::TopToBottom, "TopToBottom");
}
BUSGAME_REFLECT(engine::Slider) {
  using engine::Slider;
  // value goes through set_value rather than straight to the field, so loading may deliver it
  // before its range.
  type.Base<engine::Selectable>()
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("direction", &Slider::direction)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Property("value", &Slider::value, &Slider::set_value)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Operation("SlideTo", &Slider::SlideTo);
}
