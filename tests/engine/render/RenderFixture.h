/*
 * Base for tests that build a scene by hand and advance it frame by frame. Each Add helper creates
 * a new object and returns the component a test is likely to adjust; Frame then steps the world by
 * a fixed sixtieth of a second, whatever the real time.
 */
#pragma once
// A headless world with a renderer and helpers to place a camera and boxes.
#include <gtest/gtest.h>

#include "engine/assets/MeshPrimitives.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace engine::testing {

class RenderTest : public ::testing::Test {
 protected:
  RenderTest() : renderer(world.System<Renderer>()) { renderer.SetScreenSize(640, 360); }

  Camera& AddCamera(const char* name, Vector3 position, Vector3 euler = {}) {
    SceneObject& o = world.CreateObject(name);
    o.transform().set_position(position);
    o.transform().set_eulerAngles(euler);
    return o.AddComponent<Camera>();
  }
  MeshRenderer& AddBox(const char* name, Vector3 position, std::shared_ptr<Material> material = nullptr,
                       bool isStatic = false) {
    SceneObject& o = world.CreateObject(name);
    o.transform().set_position(position);
    o.AddComponent<MeshFilter>().mesh = box;
    auto& r = o.AddComponent<MeshRenderer>();
    if (material) r.materials = {material};
    r.isStatic = isStatic;
    return r;
  }
  void Frame() { world.Step(1.0f / 60.0f); }

  World world;
  // Bound to a system inside world, so world must stay declared first: members are initialised in
  // declaration order.
  Renderer& renderer;
  std::shared_ptr<Mesh> box = MeshPrimitives::Box();
};

}  // namespace engine::testing
