/*
 * Builds the scene the UI tests share and turns scripted input into stepped frames. The screen
 * starts at the reference size, so one canvas unit is one pixel and tests can use the same numbers
 * for boxes and for pointer positions. Derived fixtures may call the helpers from their own member
 * initialisers, since this base is complete by then.
 */
#pragma once
// A world with one 1920x1080 reference canvas and helpers that build boxes on it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::uitest {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    input.SetScreenSize(1920, 1080);
    canvasObject.AddComponent<RectTransform>();
    canvas = &canvasObject.AddComponent<Canvas>();
  }

  // A box centred at `centre` (canvas units from the bottom left) of `size`.
  RectTransform& Box(const std::string& name, Vector2 centre, Vector2 size, Transform* parent = nullptr) {
    SceneObject& object = world.CreateObject(name, parent ? parent : &canvasObject.transform());
    auto& box = object.AddComponent<RectTransform>();
    // Both anchors at the parent's bottom left corner make anchoredPosition count from there and
    // sizeDelta the full size.
    box.anchorMin = box.anchorMax = {0, 0};
    box.anchoredPosition = centre;
    box.sizeDelta = size;
    return box;
  }
  Button& ButtonAt(const std::string& name, Vector2 centre, Vector2 size, Transform* parent = nullptr) {
    RectTransform& box = Box(name, centre, size, parent);
    box.gameObject().AddComponent<Image>();
    return box.gameObject().AddComponent<Button>();
  }
  void Frame() { world.Step(1.0f / 60.0f); }
  // Press and release get a frame each, so the UI sees the button held before it is let go.
  void ClickAt(Vector2 point) {
    input.Script().MousePress(point);
    Frame();
    input.Script().MouseRelease(point);
    Frame();
  }

  // Must stay first: the members below are initialised from it, in declaration order.
  World world;
  Input& input = world.System<Input>();
  UiSystem& ui = world.System<UiSystem>();
  SceneObject& canvasObject = world.CreateObject("Canvas");
  Canvas* canvas = nullptr;
};

}  // namespace engine::uitest
