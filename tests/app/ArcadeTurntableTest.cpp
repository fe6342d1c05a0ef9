// The arcade menu's turntable in the real scene at the game's 1280x720, with every vehicle listed
// (the three buses owned): each vehicle the arrows bring up stands whole in the free screen beside
// the chooser, under the title and credits and over the paint row, at every angle of its turn,
// and fills a fair part of that screen, from a small motorbike to a twelve-metre coach.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "menu/ArcadeMenu.h"

namespace {

using engine::Rect;
using engine::Vector3;

Rect ScreenRectOf(engine::World& world, const std::string& path) {
  engine::SceneObject* object = world.Find(path);
  EXPECT_NE(object, nullptr) << path;
  const auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
  return rect ? rect->screenRect() : Rect{};
}

// The screen the menu's widgets leave free to the right of the chooser.
Rect FreeArea(engine::World& world, const Rect& screen) {
  const std::string panel = "/ArcadeCanvas/Panel/";
  float bottom = ScreenRectOf(world, panel + "ColorText").yMax();
  for (int k = 1; k <= 6; ++k) bottom = std::max(bottom, ScreenRectOf(world, panel + "Color" + std::to_string(k)).yMax());
  const float top = std::min(ScreenRectOf(world, panel + "Title").yMin(), ScreenRectOf(world, panel + "Currency").yMin());
  return Rect::MinMaxRect(ScreenRectOf(world, panel + "Chooser").xMax(), bottom, screen.xMax(), top);
}

// The screen box of the vehicle's meshes (their corners, not their world boxes, which grow as
// the table turns).
Rect Projected(const engine::Camera& camera, const engine::SceneObject& vehicle) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const engine::Renderable* part : vehicle.GetComponentsInChildren<engine::Renderable>()) {
    const engine::Mesh* mesh = part->DrawMesh();
    if (!mesh) continue;
    const engine::Bounds& box = mesh->bounds();
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 s = camera.WorldToScreenPoint(part->DrawMatrix().MultiplyPoint3x4(box.Corner(corner)));
      EXPECT_GT(s.z, camera.nearClipPlane);
      x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

TEST(ArcadeTurntable, EveryVehicleStandsWholeInTheFreeScreenAtAFairSize) {
  busgame::AppOptions options;
  options.headless = true;
  options.prefsPath = ":memory:";
  options.assetsDir = std::string(BUSGAME_SOURCE_DIR) + "/assets";
  busgame::Application app(options);
  ASSERT_TRUE(app.Start());
  engine::World& world = app.world();
  // The game's start-up scene first, so the menu knows which buses the player owns.
  const auto& scenes = world.System<engine::SceneManager>();
  for (int frame = 0; frame < 600 && scenes.activeSceneName() != "MainMenu"; ++frame) ASSERT_TRUE(app.StepFrame());
  for (const char* bus : {"BUS_1_UNLOCKED", "BUS_2_UNLOCKED", "BUS_3_UNLOCKED"})
    world.System<engine::Prefs>().store().SetString(bus, "Unlocked");
  std::string error;
  ASSERT_TRUE(app.LoadScene("ArcadeMenu", error)) << error;
  ASSERT_TRUE(app.StepFrame());

  auto* menu = world.FindObjectOfType<Kestrel::ArcadeMenu>();
  engine::Camera* camera = engine::Camera::main(world);
  engine::SceneObject* table = world.Find("/Turntable/Vehicles");
  ASSERT_TRUE(menu && camera && table);
  ASSERT_EQ(menu->availableCount(), menu->vehicles.size());
  const Rect free = FreeArea(world, camera->pixelRect());
  ASSERT_GT(free.width, 300.0f);
  ASSERT_GT(free.height, 200.0f);

  for (std::size_t shown = 0; shown < menu->availableCount(); ++shown) {
    const engine::SceneObject& vehicle = *menu->SelectedVehicle()->displayObj;
    SCOPED_TRACE(vehicle.name());
    for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(app.StepFrame());
    // Over a whole turn: the box it sweeps, and its widest and tallest look.
    Rect swept = Projected(*camera, vehicle);
    float widest = 0, tallest = 0;
    for (int degrees = 0; degrees < 360; degrees += 15) {
      table->transform().set_localEulerAngles({0, static_cast<float>(degrees), 0});
      const Rect box = Projected(*camera, vehicle);
      swept = Rect::MinMaxRect(std::min(swept.xMin(), box.xMin()), std::min(swept.yMin(), box.yMin()),
                               std::max(swept.xMax(), box.xMax()), std::max(swept.yMax(), box.yMax()));
      widest = std::max(widest, box.width);
      tallest = std::max(tallest, box.height);
    }
    EXPECT_GE(swept.xMin(), free.xMin());
    EXPECT_LE(swept.xMax(), free.xMax());
    EXPECT_GE(swept.yMin(), free.yMin());
    EXPECT_LE(swept.yMax(), free.yMax());
    EXPECT_TRUE(widest >= 0.6f * free.width || tallest >= 0.6f * free.height)
        << "at its widest " << widest << " x " << tallest << " px of " << free.width << " x " << free.height;
    menu->OnVehicleBtnClick(1);
  }
}

}  // namespace
