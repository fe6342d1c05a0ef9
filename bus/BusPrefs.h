#pragma once
// The preference keys the bus levels read and write, through the game's preference manager. When
// the gameplay scene runs on its own (tests, a designer's direct start) there is no manager; the
// same keys are then read from the world's preference store directly.
#include <string>

namespace engine {
class World;
}

namespace BusPrefs {

int GetCash(engine::World& world);
void SetCash(engine::World& world, int cash);
std::string GetLevelUnlockStatus(engine::World& world, int level);
void SetLevelUnlockStatus(engine::World& world, int level, const std::string& status);
std::string GetControls(engine::World& world);

}  // namespace BusPrefs
