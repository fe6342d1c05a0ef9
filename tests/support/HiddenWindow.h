#pragma once
// A real OpenGL window the desktop never shows: SDL's offscreen driver, unless the run names
// another (the Xvfb runs do). Its context is current; hasGl() is false where there is no GL 3.3.
#include <memory>

#include "engine/render/window/Window.h"

namespace busgame_test {

inline std::unique_ptr<engine::Window> OpenHiddenWindow(int width, int height) {
  engine::WindowOptions options;
  options.width = width;
  options.height = height;
  options.mode = engine::WindowMode::Offscreen;
  options.frameCap = 0;
  return engine::Window::Create(options);
}

}  // namespace busgame_test
