// The bus depot's turntable in the real scene at the game's 1280x720: each bus the arrows bring
// up stands whole in the free screen between the stats and the buy and paint buttons, under the
// title and over the arrows, at every angle of the camera's orbit, and fills a fair part of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "frontend/StoreManager.h"
#include "tests/app/TurntableFraming.h"

namespace {

using engine::Rect;
using turntable_framing::ScreenRectOf;

Rect FreeArea(engine::World& world) {
  const std::string panel = "/StoreCanvas/StorePanel/";
  // The first bus is owned, so SELECT and PAINT show; BUY and PRICE stand in their places.
  const float right = std::min(ScreenRectOf(world, panel + "SelectButton").xMin(),
                               ScreenRectOf(world, panel + "CustomizeButton").xMin());
  const float bottom = std::max(ScreenRectOf(world, panel + "LeftArrow").yMax(), ScreenRectOf(world, panel + "RightArrow").yMax());
  return Rect::MinMaxRect(ScreenRectOf(world, panel + "Stats").xMax(), bottom, right,
                          ScreenRectOf(world, panel + "Title").yMin());
}

TEST(StoreTurntable, EveryBusStandsWholeInTheFreeScreenAtAFairSize) {
  busgame::Application app(turntable_framing::Headless());
  ASSERT_NO_FATAL_FAILURE(turntable_framing::ReachMainMenu(app));
  engine::World& world = app.world();
  std::string error;
  ASSERT_TRUE(app.LoadScene("Store", error)) << error;
  ASSERT_TRUE(app.StepFrame());

  auto* store = world.FindObjectOfType<StoreManager>();
  engine::Camera* camera = engine::Camera::main(world);
  engine::SceneObject* rig = world.Find("/Turntable/CameraRig");
  ASSERT_TRUE(store && camera && rig);
  ASSERT_EQ(store->busList.size(), 3u);
  const Rect free = FreeArea(world);
  ASSERT_GT(free.width, 300.0f);
  ASSERT_GT(free.height, 200.0f);

  for (std::size_t shown = 0; shown < store->busList.size(); ++shown) {
    for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(app.StepFrame());
    const engine::SceneObject* bus = store->busList[shown].busObj.get();
    ASSERT_TRUE(bus && bus->activeSelf());
    SCOPED_TRACE(bus->name());
    turntable_framing::ExpectWholeAndFair(turntable_framing::SweepTurn(*camera, *bus, rig->transform()), free);
    if (shown + 1 < store->busList.size()) store->OnChooseBusBtnClick(1);
  }
}

}  // namespace
