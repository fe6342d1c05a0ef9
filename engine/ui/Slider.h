#pragma once
// A slider between minValue and maxValue. Setting the value (by a drag, SlideTo or the value
// property of a live slider) moves the fill and handle boxes and, when it changed, calls the
// change bindings with the new value as their argument, then the code listeners.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBinding.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  std::vector<UiBinding> onValueChanged;

  float value() const { return value_; }
  // Clamped (and rounded with wholeNumbers). Before the slider's creation hook, as while a scene
  // loads, it only stores the value; bindings fire on later changes.
  void set_value(float value);
  void SetValueWithoutNotify(float value);
  float normalizedValue() const;
  void set_normalizedValue(float t);

  void AddListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }

  // Moves the slider as a player would: false when it is inactive or not interactable.
  bool SlideTo(float value);
  bool horizontal() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  }
  // Its value grows right to left, or top to bottom.
  bool reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  }

  void OnCreate() override;
  void OnEnable() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;

 private:
  void Set(float value, bool notify);
  float Clean(float value) const;
  void UpdateVisuals();
  void DragTo(Vector2 screenPoint);

  float value_ = 0.0f;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace engine
