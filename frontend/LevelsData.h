#pragma once
// One level's race setup, as the level designer sets it on the level selection screen. The
// level selection hands it to the gameplay scene through the preference store.
#include <string>

#include "race/RaceManager.h"
#include "vehicles/OpponentControl.h"

struct LevelsData {
  std::string levelName;  // for the level designer only
  Kestrel::RaceManager::RaceType raceType = Kestrel::RaceManager::RaceType::Circuit;
  Kestrel::OpponentControl::AiDifficulty aiDifficulty = Kestrel::OpponentControl::AiDifficulty::Custom;
  int laps = 1;
  int aiCount = 4;
};
