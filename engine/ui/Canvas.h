#pragma once
// A screen-space canvas: the root of a tree of UI objects drawn over the 3D view. Layout runs in
// canvas units; with scaleWithScreenSize the canvas keeps the reference resolution's proportions
// at any window size (a HUD laid out for 1920x1080 reads the same at 720p and at 4K), matching
// width and height by matchWidthOrHeight (0 = width, 1 = height) on a log scale.
#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas : public Behaviour {
 public:
  Vector2 referenceResolution{1920.0f, 1080.0f};
  bool scaleWithScreenSize = true;
  float matchWidthOrHeight = 0.5f;
  // Canvases draw in ascending order; the higher one is on top and gets the pointer first.
  int sortingOrder = 0;

  // Pixels per canvas unit for the current screen.
  float scaleFactor() const;
  static float ScaleFactorFor(Vector2 screen, Vector2 reference, float match, bool scale);
  // The whole screen, in pixels (origin bottom left).
  Rect screenRect() const;
  Vector2 screenSize() const;

  // A canvas brings up the UI pass, so a scene with UI needs no other setup.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
