#pragma once
// A world whose renderer draws into a real, hidden OpenGL window and keeps every finished frame
// for reading back.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/window/Window.h"
#include "tests/support/HiddenWindow.h"

namespace engine::testing {

class WindowTest : public ::testing::Test {
 protected:
  // False, with the test skipped, where this machine has no OpenGL 3.3.
  bool OpenWindow(int width, int height) {
    window = busgame_test::OpenHiddenWindow(width, height);
    if (!window->hasGl()) {
      [] { GTEST_SKIP() << "no OpenGL 3.3 context on this machine"; }();
      return false;
    }
    renderer.AttachWindow(window.get());
    renderer.set_keepFrames(true);
    return true;
  }

  World world;
  Renderer& renderer = world.System<Renderer>();
  std::unique_ptr<Window> window;
};

}  // namespace engine::testing
