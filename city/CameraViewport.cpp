/*
 * Sets the rectangle of the screen that this object's camera draws to. Creation applies the fixed
 * fields, and if a box name is given, each late update replaces that with the box's pixel
 * rectangle divided by the screen size. Both paths go through OnScreen. The box found by name is
 * kept in box_, so the search stops once it has succeeded.
 */
#include "city/CameraViewport.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace {

// Kept on screen: a viewport that leaves it would draw nothing.
engine::Rect OnScreen(float x, float y, float width, float height) {
  // The corner is clamped first because the room left for the size depends on it: x 0.8 with width
  // 0.5 gives left 0.8 and width 0.2.
  const float left = std::clamp(x, 0.0f, 1.0f), bottom = std::clamp(y, 0.0f, 1.0f);
  return {left, bottom, std::clamp(width, 0.0f, 1.0f - left), std::clamp(height, 0.0f, 1.0f - bottom)};
}

constexpr float kLookupInterval = 0.25f;  // a search by name walks every object of the world

}  // namespace

void CameraViewport::OnCreate() {
  auto* camera = gameObject().GetComponent<engine::Camera>();
  if (!camera) {
    engine::Log::Error("{}: no Camera on this object to give a viewport", Describe());
    return;
  }
  camera->rect = OnScreen(x, y, width, height);
}

void CameraViewport::OnLateUpdate() {
  if (followBox.empty()) return;
  if (auto* camera = gameObject().GetComponent<engine::Camera>()) Follow(*camera);
}

void CameraViewport::Follow(engine::Camera& camera) {
  const float now = world().time().unscaledTime();
  // An object found without a RectTransform leaves box_ unset, so the search repeats after the
  // interval.
  if (!box_ && now >= nextLookup_) {
    nextLookup_ = now + kLookupInterval;
    if (engine::SceneObject* found = world().Find(followBox)) box_ = found->GetComponent<engine::RectTransform>();
  }
  const engine::RectTransform* box = box_.get();
  const engine::Input& input = world().System<engine::Input>();
  const float screenWidth = static_cast<float>(input.screenWidth());
  const float screenHeight = static_cast<float>(input.screenHeight());
  // This also keeps the divisions below away from a zero screen size.
  if (!box || screenWidth <= 0.0f || screenHeight <= 0.0f) return;  // the fixed share meanwhile
  const engine::Rect pixels = box->screenRect();
  camera.rect = OnScreen(pixels.x / screenWidth, pixels.y / screenHeight, pixels.width / screenWidth,
                         pixels.height / screenHeight);
}

BUSGAME_REFLECT(CameraViewport) {
  type.Base<engine::Behaviour>()
      .Field("x", &CameraViewport::x)
      .Field("y", &CameraViewport::y)
      .Field("width", &CameraViewport::width)
      .Field("height", &CameraViewport::height)
      .Field("followBox", &CameraViewport::followBox);
}
