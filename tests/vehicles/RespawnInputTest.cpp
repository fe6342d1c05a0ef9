#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "tests/support/RaceFixture.h"
#include "vehicles/InputManager.h"
#include "vehicles/PlayerControl.h"

namespace drivertest {
namespace {

using namespace engine;

// The Return key puts the player back once per press; the controller's respawn button asks every
// frame it is held, and the race puts the racer back once per respawn (3 s), so that the repeats
// do not carry it along the route. Each frame the racer is moved away; a respawn brings it back.
TEST(PlayerRespawnInput, KeyRespawnsOncePerPressHeldControllerButtonOncePerRespawn) {
  racetest::RaceTrack track;
  track.world.CreateObject("InputManager").AddComponent<Kestrel::InputManager>();
  Kestrel::RaceManager& race = track.MakeRace();
  track.RunUntil([&] { return race.raceStarted; }, 30.0f);
  ASSERT_TRUE(race.raceStarted);
  Kestrel::Statistics& player = *track.Player();
  auto* control = player.GetComponent<Kestrel::PlayerControl>();
  ASSERT_TRUE(control->enabled());
  control->autoDetect = false;
  InputScript& script = track.world.System<Input>().Script();
  const Vector3 away{500, 0, 500};
  auto respawnsOver = [&](int frames) {
    int count = 0;
    for (int i = 0; i < frames; ++i) {
      player.transform().set_position(away);
      track.world.Step(0.02f);
      if (Vector3::Distance(player.transform().position(), away) > 1.0f) ++count;
    }
    return count;
  };

  control->inputType = Kestrel::PlayerControl::InputTypes::Desktop;
  script.KeyTap(KeyCode::Return);
  EXPECT_EQ(respawnsOver(6), 1);

  track.Run(3.1f);
  control->inputController = Kestrel::PlayerControl::InputController::XboxController;
  script.ButtonDown("Y");
  EXPECT_EQ(respawnsOver(160), 2);
  script.ButtonUp("Y");
  track.world.Step(0.02f);
  EXPECT_EQ(respawnsOver(3), 0);
}

}  // namespace
}  // namespace drivertest
