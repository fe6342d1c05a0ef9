#pragma once
// What a player sees of a vehicle on a turntable: the screen boxes of menu widgets and of the
// vehicle's meshes, over a whole turn of whatever turns (the table or the camera's rig).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/RectTransform.h"

namespace turntable_framing {

// The game at the game's window size without a window, past its start-up scene, so the menus know
// which buses the player owns.
inline busgame::AppOptions Headless() {
  busgame::AppOptions options;
  options.headless = true;
  options.prefsPath = ":memory:";
  options.assetsDir = std::string(BUSGAME_SOURCE_DIR) + "/assets";
  return options;
}

inline void ReachMainMenu(busgame::Application& app) {
  ASSERT_TRUE(app.Start());
  const auto& scenes = app.world().System<engine::SceneManager>();
  for (int frame = 0; frame < 600 && scenes.activeSceneName() != "MainMenu"; ++frame) ASSERT_TRUE(app.StepFrame());
  ASSERT_EQ(scenes.activeSceneName(), "MainMenu");
}

inline engine::Rect ScreenRectOf(engine::World& world, const std::string& path) {
  engine::SceneObject* object = world.Find(path);
  EXPECT_NE(object, nullptr) << path;
  const auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
  return rect ? rect->screenRect() : engine::Rect{};
}

// The screen box of the vehicle's meshes (their corners, not their world boxes, which grow as
// the table turns).
inline engine::Rect Projected(const engine::Camera& camera, const engine::SceneObject& vehicle) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const engine::Renderable* part : vehicle.GetComponentsInChildren<engine::Renderable>()) {
    const engine::Mesh* mesh = part->DrawMesh();
    if (!mesh) continue;
    const engine::Bounds& box = mesh->bounds();
    for (int corner = 0; corner < 8; ++corner) {
      const engine::Vector3 s =
          camera.WorldToScreenPoint(part->DrawMatrix().MultiplyPoint3x4(box.Corner(corner)));
      EXPECT_GT(s.z, camera.nearClipPlane);
      x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
  }
  return engine::Rect::MinMaxRect(x0, y0, x1, y1);
}

struct Sweep {
  engine::Rect box;    // the screen it sweeps over the turn
  float widest = 0;    // its widest look
  float tallest = 0;   // its tallest look
};

// Turns `turning` round its vertical axis in steps of 15 degrees and looks at the vehicle each time.
inline Sweep SweepTurn(const engine::Camera& camera, const engine::SceneObject& vehicle, engine::Transform& turning) {
  Sweep sweep{Projected(camera, vehicle)};
  for (int degrees = 0; degrees < 360; degrees += 15) {
    turning.set_localEulerAngles({0, static_cast<float>(degrees), 0});
    const engine::Rect box = Projected(camera, vehicle);
    sweep.box = engine::Rect::MinMaxRect(std::min(sweep.box.xMin(), box.xMin()), std::min(sweep.box.yMin(), box.yMin()),
                                         std::max(sweep.box.xMax(), box.xMax()), std::max(sweep.box.yMax(), box.yMax()));
    sweep.widest = std::max(sweep.widest, box.width);
    sweep.tallest = std::max(sweep.tallest, box.height);
  }
  return sweep;
}

// The vehicle stands whole in `free` over the whole turn and fills a fair part of it.
inline void ExpectWholeAndFair(const Sweep& sweep, const engine::Rect& free) {
  EXPECT_GE(sweep.box.xMin(), free.xMin());
  EXPECT_LE(sweep.box.xMax(), free.xMax());
  EXPECT_GE(sweep.box.yMin(), free.yMin());
  EXPECT_LE(sweep.box.yMax(), free.yMax());
  EXPECT_TRUE(sweep.widest >= 0.6f * free.width || sweep.tallest >= 0.6f * free.height)
      << "at its widest " << sweep.widest << " x " << sweep.tallest << " px of " << free.width << " x " << free.height;
}

}  // namespace turntable_framing
