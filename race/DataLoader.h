#pragma once
// Copies the race the player chose in the front end (vehicle, name, laps, racers, difficulty,
// race type) from the preference store into the race controller.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "race/RaceManager.h"

namespace Kestrel {

class DataLoader : public engine::Behaviour {
 public:
  std::string ResourceFolder = "PlayerVehicles/";
  // The rivals of a player who picked a motorbike: bikes race bikes. Empty keeps the scene's own.
  std::vector<TemplateHandle> motorbikeOpponents;

  void LoadRacePreferences();

  // A stored vehicle name is outside input that becomes a resource path: it must name one entry
  // of the folder, never a path.
  static bool IsPlainResourceName(const std::string& name);
  // A template is a vehicle when its root carries the racer's Statistics.
  static bool IsVehicleTemplate(const engine::Template& candidate);
  // A template is a motorbike when its root carries the kit motorbike controller.
  static bool IsMotorbikeTemplate(const engine::Template& candidate);

 private:
  // The template "ResourceFolder + name", or null (with an error) when the name or the resource
  // is unfit.
  TemplateHandle LoadVehicle(const std::string& name);
};

}  // namespace Kestrel
