#pragma once
// The race test track with a HUD that has the elements a test asks for: texts, panels and rows
// made as plain objects and wired into the HUD before its first frame.
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/RaceUI.h"
#include "tests/support/RaceFixture.h"

namespace hudtest {

inline engine::Text* MakeText(engine::World& world, const std::string& name,
                              engine::Transform* parent = nullptr) {
  return &world.CreateObject(name, parent).AddComponent<engine::Text>();
}

inline engine::SceneObject* MakePanel(engine::World& world, const std::string& name) {
  return &world.CreateObject(name);
}

// A results or standings row with every text.
inline Kestrel::RacerInfoUI MakeRow(engine::World& world, const std::string& name) {
  Kestrel::RacerInfoUI row;
  row.parent = &world.CreateObject(name);
  engine::Transform* at = &row.parent->transform();
  row.position = MakeText(world, "Position", at);
  row.name = MakeText(world, "Name", at);
  row.vehicleName = MakeText(world, "Vehicle", at);
  row.bestLapTime = MakeText(world, "Best", at);
  row.totalTime = MakeText(world, "Total", at);
  return row;
}

// Steps frames of `dt` for `seconds` of unscaled time.
inline void Run(engine::World& world, float seconds, float dt = 0.01f) {
  for (float t = 0; t < seconds - dt * 0.5f; t += dt) world.Step(dt);
}

}  // namespace hudtest
