#pragma once
// Copies the race the player chose in the front end (vehicle, name, laps, racers, difficulty,
// race type) from the preference store into the race controller.
#include <string>
#include "engine/core/Behaviour.h"

namespace Kestrel {

class DataLoader : public engine::Behaviour {
 public:
  std::string ResourceFolder = "PlayerVehicles/";

  void LoadRacePreferences();

  // A stored vehicle name is outside input that becomes a resource path: it must name one entry
  // of the folder, never a path.
  static bool IsPlainResourceName(const std::string& name);
};

}  // namespace Kestrel
