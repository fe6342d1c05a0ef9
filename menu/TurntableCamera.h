#pragma once
// Keeps the vehicle shown on a turntable framed whole in one box of the screen, whatever its size:
// a motorbike and a twelve-metre coach both fill the box beside the menu's panels. The camera
// keeps its angle and moves along it, so that the circle the vehicle sweeps as the table turns
// fits the box; it reframes when the shown vehicle or the screen size changes. The extents come
// from the vehicle's meshes, so a new vehicle on the table needs no numbers of its own.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"

namespace engine {
class Camera;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace engine

namespace Kestrel {

// The room a vehicle takes on the table as it turns: a vertical cylinder round the table's axis,
// in the table's own space.
struct TurntableExtent {
  float radius = 0;
  float bottom = 0;
  float top = 0;
  bool empty() const { return radius <= 0 && top <= bottom; }
};

class TurntableCamera : public engine::Behaviour {
 public:
  // The turning object whose one active child is the vehicle on show.
  engine::Ref<engine::SceneObject> turntable;
  // The screen box the vehicle is framed in (a layout box with nothing drawn).
  engine::Ref<engine::RectTransform> viewArea;

  void OnLateUpdate() override;

  // The active child of the turntable, or null.
  engine::SceneObject* ShownVehicle() const;
  // Frames the shown vehicle now.
  void Frame();

  // The cylinder the meshes under `vehicle` sweep round the table's axis.
  static TurntableExtent Measure(const engine::Transform& table, const engine::SceneObject& vehicle);
  // Moves `camera` along its view so that the extent round `table` lies inside `area` (screen
  // pixels) with its middle on the area's middle. False when the camera cannot see it there.
  static bool Place(engine::Camera& camera, const engine::Transform& table, const TurntableExtent& extent,
                    const engine::Rect& area);

 private:
  const engine::SceneObject* framed_ = nullptr;
  engine::Rect framedArea_;
};

}  // namespace Kestrel
