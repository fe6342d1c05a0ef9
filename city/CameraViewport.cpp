#include "city/CameraViewport.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"

void CameraViewport::OnCreate() {
  auto* camera = gameObject().GetComponent<engine::Camera>();
  if (!camera) {
    engine::Log::Error("{}: no Camera on this object to give a viewport", Describe());
    return;
  }
  // Kept on screen: a viewport that leaves it would draw nothing.
  const float left = std::clamp(x, 0.0f, 1.0f), bottom = std::clamp(y, 0.0f, 1.0f);
  camera->rect = {left, bottom, std::clamp(width, 0.0f, 1.0f - left),
                  std::clamp(height, 0.0f, 1.0f - bottom)};
}

BUSGAME_REFLECT(CameraViewport) {
  type.Base<engine::Behaviour>()
      .Field("x", &CameraViewport::x)
      .Field("y", &CameraViewport::y)
      .Field("width", &CameraViewport::width)
      .Field("height", &CameraViewport::height);
}
