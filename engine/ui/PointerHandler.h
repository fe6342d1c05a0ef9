#pragma once
// Components that want pointer events (mouse or touch) implement this beside Behaviour. The UI
// system finds the topmost raycast-target graphic under the pointer and delivers the events to
// every enabled handler on the nearest object at or above it that has one.
#include "engine/math/Vector2.h"

namespace engine {

struct PointerEvent {
  int pointerId = -1;  // -1 = mouse, otherwise the finger id
  Vector2 position;    // screen pixels, origin bottom left
  Vector2 pressPosition;
  Vector2 delta;
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  // Release over the object that got the press.
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
};

}  // namespace engine
