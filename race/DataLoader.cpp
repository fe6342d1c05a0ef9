/*
 * Carries the player's stored choices into the race controller, one preference key at a time. A
 * key that is absent leaves the controller's present value alone, so the scene's own settings act
 * as defaults. The vehicle takes the longest path: its stored name is checked, the template is
 * loaded from the resource folder, and the template's root must list the racer's component before
 * it is accepted. An accepted motorbike can also replace the list of opponents.
 */
#include "race/DataLoader.h"

#include <array>
#include <utility>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "vehicles/Motorbike_Controller.h"

namespace Kestrel {

// Refuses an empty name, a leading dot, either kind of slash and a double dot anywhere. "Coach_01"
// passes, while "../Coach_01" and "Coach..01" do not.
bool DataLoader::IsPlainResourceName(const std::string& name) {
  return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

namespace {

// Whether the template's root object lists a component of the reflected type.
bool RootCarries(const engine::Template& candidate, const engine::TypeInfo* wanted) {
  const auto components = candidate.root.find("components");
  // Refusing a null `wanted` here means that a name lookup yielding null can never pass for a
  // match.
  if (!wanted || components == candidate.root.end() || !components->is_array()) return false;
  for (const auto& component : *components) {
    const auto type = component.find("type");
    if (type == component.end() || !type->is_string()) continue;
    if (engine::TypeRegistry::Instance().FindByName(type->get<std::string>()) == wanted) return true;
  }
  return false;
}

}  // namespace

bool DataLoader::IsVehicleTemplate(const engine::Template& candidate) {
  return RootCarries(candidate, engine::TypeRegistry::Instance().Find<Statistics>());
}

bool DataLoader::IsMotorbikeTemplate(const engine::Template& candidate) {
  return RootCarries(candidate, engine::TypeRegistry::Instance().Find<Motorbike_Controller>());
}

// The name is checked before it is joined to the folder, and the folder text must bring its own
// trailing slash, as "PlayerVehicles/" does.
TemplateHandle DataLoader::LoadVehicle(const std::string& name) {
  if (!IsPlainResourceName(name)) {
    engine::Log::Error("{}: the stored player vehicle '{}' is not a plain name; no vehicle loaded",
                       Describe(), name);
    return nullptr;
  }
  TemplateHandle vehicle = engine::Resources::Load<engine::Template>(world(), ResourceFolder + name);
  if (vehicle && !IsVehicleTemplate(*vehicle)) {
    engine::Log::Error("{}: resource '{}{}' is not a racer (it has no Statistics); no vehicle loaded",
                       Describe(), ResourceFolder, name);
    return nullptr;
  }
  return vehicle;
}

// RaceManager::instance must be set before this runs. The values have to be in place before the
// race controller uses them to set up the race.
void DataLoader::LoadRacePreferences() {
  engine::PrefStore& store = world().System<engine::Prefs>().store();
  RaceManager& race = *RaceManager::instance;

  if (store.HasKey("PlayerVehicle")) {
    const std::string vehicle = store.GetString("PlayerVehicle");
    engine::Log::Info("Loading Player Vehicle : {}", vehicle);
    // A refused or unloadable vehicle leaves playerCar null; the car set earlier is not kept.
    race.playerCar = LoadVehicle(vehicle);
    // Tests the template just loaded, so it must follow the assignment above.
    if (race.playerCar && !motorbikeOpponents.empty() && IsMotorbikeTemplate(*race.playerCar))
      race.opponentCars = motorbikeOpponents;
  }
  if (store.HasKey("PlayerName")) {
    const std::string name = store.GetString("PlayerName");
    // An empty stored name keeps the name the controller already has.
    if (!name.empty()) {
      engine::Log::Info("Loading Player Name : {}", name);
      race.playerName = name;
    }
  }
  if (store.HasKey("Laps")) {
    race.totalLaps = store.GetInt("Laps");
    engine::Log::Info("Loading Laps : {}", race.totalLaps);
  }
  if (store.HasKey("Opponents")) {
    // The store counts rivals only, while the controller counts the player too: 5 opponents make 6
    // racers.
    race.totalRacers = store.GetInt("Opponents") + 1;
    engine::Log::Info("Loading Racers : {}", race.totalRacers);
  }
  if (store.HasKey("AiDifficulty")) {
    using Difficulty = OpponentControl::AiDifficulty;
    // Stored text must match one of these letter for letter, "Meduim" included. Text that matches
    // none leaves the difficulty unchanged.
    static constexpr std::array<std::pair<const char*, Difficulty>, 3> kDifficulties{
        {{"Easy", Difficulty::Easy}, {"Meduim", Difficulty::Meduim}, {"Hard", Difficulty::Hard}}};
    const std::string text = store.GetString("AiDifficulty");
    for (const auto& [name, value] : kDifficulties) {
      if (text != name) continue;
      race.aiDifficulty = value;
      engine::Log::Info("Loading AI Difficulty : {}", name);
    }
  }
  if (store.HasKey("RaceType")) {
    using Type = RaceManager::RaceType;
    // These names are the stored form of the race types, so whatever writes the preference must
    // use the same spelling. Unmatched text keeps the type already set.
    static constexpr std::array<std::pair<const char*, Type>, 7> kTypes{{{"Circuit", Type::Circuit},
                                                                         {"LapKnockout", Type::LapKnockout},
                                                                         {"TimeTrial", Type::TimeTrial},
                                                                         {"SpeedTrap", Type::SpeedTrap},
                                                                         {"Checkpoints", Type::Checkpoints},
                                                                         {"Elimination", Type::Elimination},
                                                                         {"Drift", Type::Drift}}};
    const std::string text = store.GetString("RaceType");
    if (text.empty()) engine::Log::Info("Race type was not loaded");
    for (const auto& [name, value] : kTypes) {
      if (text != name) continue;
      race._raceType = value;
      engine::Log::Info("Loading Race Type : {}", name);
    }
  }
}

}  // namespace Kestrel

#include "engine/reflect/Reflect.h"

// Makes the folder and the bike rivals settable by name, and LoadRacePreferences callable as a
// named operation.
BUSGAME_REFLECT(Kestrel::DataLoader) {
  type.Base<engine::Behaviour>()
      .Field("ResourceFolder", &Kestrel::DataLoader::ResourceFolder)
      .Field("motorbikeOpponents", &Kestrel::DataLoader::motorbikeOpponents)
      .Operation("LoadRacePreferences", &Kestrel::DataLoader::LoadRacePreferences);
}
