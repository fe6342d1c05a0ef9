/*
 * Registers a level row's five members by name, so reflection can reach each of them.
 */
#include "frontend/LevelsData.h"

#include "engine/reflect/Reflect.h"

BUSGAME_REFLECT_RECORD(LevelsData) {
  type.Field("levelName", &LevelsData::levelName)
      .Field("raceType", &LevelsData::raceType)
      .Field("aiDifficulty", &LevelsData::aiDifficulty)
      .Field("laps", &LevelsData::laps)
      .Field("aiCount", &LevelsData::aiCount);
}
