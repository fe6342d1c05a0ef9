/*
 * Works out a canvas's size and scale from the window size held by Input, afresh on each call, and
 * keeps the canvas registered with UiSystem while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference, float match, bool scale) {
  if (!scale || reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  // Blending logarithms makes doubling and halving cancel out: twice the reference width at half
  // its height gives 1 and -1, so a match of 0.5 yields 0 and a scale of 1, where averaging the
  // ratios would give 1.25.
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(match)));
}

Vector2 Canvas::screenSize() const {
  const Input& input = world().System<Input>();
  return {static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())};
}

float Canvas::scaleFactor() const {
  return ScaleFactorFor(screenSize(), referenceResolution, matchWidthOrHeight, scaleWithScreenSize);
}

void Canvas::OnEnable() {
  world().System<UiSystem>().Register(*this);
}
void Canvas::OnDisable() {
  // With no UiSystem present there is nothing to unregister from.
  if (auto* ui = world().FindSystem<UiSystem>()) ui->Unregister(*this);
}

Rect Canvas::screenRect() const {
  const Vector2 size = screenSize();
  return {0.0f, 0.0f, size.x, size.y};
}

}  // namespace engine

BUSGAME_REFLECT(engine::Canvas) {
  type.Base<engine::Behaviour>()
      .Field("referenceResolution", &engine::Canvas::referenceResolution)
      .Field("scaleWithScreenSize", &engine::Canvas::scaleWithScreenSize)
      .Field("matchWidthOrHeight", &engine::Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &engine::Canvas::sortingOrder);
}
