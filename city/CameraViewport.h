#pragma once
// Gives the camera on this object a part of the screen (normalised x, y from the lower left,
// width, height), for views drawn over the main one such as the minimap. With `followBox` set,
// the camera takes the screen box of the interface object of that name instead, as the window
// changes shape: the HUD lays out its panels round that box at every shape of window, while a
// fixed share of the screen would slide under them on a squarer or a wider one.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

class CameraViewport : public engine::Behaviour {
 public:
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
  std::string followBox;

  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  void Follow(engine::Camera& camera);

  engine::Ref<engine::RectTransform> box_;
  float nextLookup_ = 0.0f;  // the box comes with the HUD, which may arrive after the camera
};
