#include "replay/ReplayManager.h"

#include "engine/reflect/Reflect.h"

BUSGAME_REFLECT_ENUM(Kestrel::ReplayManager::ReplayState) {
  using S = Kestrel::ReplayManager::ReplayState;
  e.Value(S::NONE, "NONE").Value(S::Recording, "Recording").Value(S::Playing, "Playing");
}

BUSGAME_REFLECT_RECORD(Kestrel::ReplayManager::RecordedRacer) {
  type.Field("racer", &Kestrel::ReplayManager::RecordedRacer::racer);
}

BUSGAME_REFLECT(Kestrel::ReplayManager) {
  using Kestrel::ReplayManager;
  type.Base<engine::Behaviour>()
      .Field("replayState", &ReplayManager::replayState)
      .Field("TotalFrames", &ReplayManager::TotalFrames)
      .Field("racers", &ReplayManager::racers)
      .Operation("GetTotalFrames", &ReplayManager::GetTotalFrames);
}
