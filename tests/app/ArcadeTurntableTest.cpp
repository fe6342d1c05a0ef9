// The arcade menu's turntable in the real scene at the game's 1280x720, with every vehicle listed
// (the three buses owned): each vehicle the arrows bring up stands whole in the free screen beside
// the chooser, under the title and credits and over the paint row, at every angle of its turn,
// and fills a fair part of that screen, from a small motorbike to a twelve-metre coach.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "menu/ArcadeMenu.h"
#include "tests/app/TurntableFraming.h"

namespace {

using engine::Rect;
using turntable_framing::ScreenRectOf;

// The screen the menu's widgets leave free to the right of the chooser.
Rect FreeArea(engine::World& world, const Rect& screen) {
  const std::string panel = "/ArcadeCanvas/Panel/";
  float bottom = ScreenRectOf(world, panel + "ColorText").yMax();
  for (int k = 1; k <= 6; ++k) bottom = std::max(bottom, ScreenRectOf(world, panel + "Color" + std::to_string(k)).yMax());
  const float top = std::min(ScreenRectOf(world, panel + "Title").yMin(), ScreenRectOf(world, panel + "Currency").yMin());
  return Rect::MinMaxRect(ScreenRectOf(world, panel + "Chooser").xMax(), bottom, screen.xMax(), top);
}

TEST(ArcadeTurntable, EveryVehicleStandsWholeInTheFreeScreenAtAFairSize) {
  busgame::Application app(turntable_framing::Headless());
  ASSERT_NO_FATAL_FAILURE(turntable_framing::ReachMainMenu(app));
  engine::World& world = app.world();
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
    turntable_framing::ExpectWholeAndFair(turntable_framing::SweepTurn(*camera, vehicle, table->transform()), free);
    menu->OnVehicleBtnClick(1);
  }
}

}  // namespace
