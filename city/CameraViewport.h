#pragma once
// Gives the camera on this object a part of the screen (normalised x, y from the lower left,
// width, height), for views drawn over the main one such as the minimap.
#include "engine/core/Behaviour.h"

class CameraViewport : public engine::Behaviour {
 public:
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;

  void OnCreate() override;
};
