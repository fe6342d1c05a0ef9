#include "race/DataLoader.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "race/RaceManager.h"
#include "race/ResourceFolder.h"

namespace Kestrel {

bool DataLoader::IsPlainResourceName(const std::string& name) {
  return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

void DataLoader::LoadRacePreferences() {
  engine::PrefStore& store = world().System<engine::Prefs>().store();
  RaceManager& race = *RaceManager::instance;

  if (store.HasKey("PlayerVehicle")) {
    const std::string vehicle = store.GetString("PlayerVehicle");
    engine::Log::Info("Loading Player Vehicle : {}", vehicle);
    race.playerCar = nullptr;
    if (IsPlainResourceName(vehicle))
      race.playerCar = world().System<Kestrel::ResourceFolder>().LoadTemplate(ResourceFolder + vehicle);
    else
      engine::Log::Error("Player vehicle name '{}' is not a plain name; no vehicle loaded", vehicle);
  }
  if (store.HasKey("PlayerName")) {
    const std::string name = store.GetString("PlayerName");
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
    race.totalRacers = store.GetInt("Opponents") + 1;
    engine::Log::Info("Loading Racers : {}", race.totalRacers);
  }
  if (store.HasKey("AiDifficulty")) {
    using Difficulty = OpponentControl::AiDifficulty;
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
    static constexpr std::array<std::pair<const char*, Type>, 7> kTypes{
        {{"Circuit", Type::Circuit}, {"LapKnockout", Type::LapKnockout}, {"TimeTrial", Type::TimeTrial},
         {"SpeedTrap", Type::SpeedTrap}, {"Checkpoints", Type::Checkpoints}, {"Elimination", Type::Elimination},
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

BUSGAME_REFLECT(Kestrel::DataLoader) {
  type.Base<engine::Behaviour>()
      .Field("ResourceFolder", &Kestrel::DataLoader::ResourceFolder)
      .Operation("LoadRacePreferences", &Kestrel::DataLoader::LoadRacePreferences);
}
