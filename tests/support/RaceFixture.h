#pragma once
// A small race track built in code: a closed 100 m square route, a row of grid slots on the first
// straight, the race singletons, and player / opponent templates. Resources (the names file, the
// player vehicles) come from the test track's assets root. Shared by the race, replay, HUD, camera,
// bus and driver tests.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "camera/CameraManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/vehicle/CarController.h"
#include "hud/RaceUI.h"
#include "race/ProgressTracker.h"
#include "race/RaceManager.h"
#include "race/RankManager.h"
#include "race/Statistics.h"
#include "race/WaypointCircuit.h"
#include "replay/ReplayManager.h"
#include "vehicles/InputManager.h"
#include "vehicles/OpponentControl.h"
#include "vehicles/PlayerControl.h"

namespace racetest {

inline constexpr int kIgnoreCollisionLayer = 8;

// The test track's assets root: resources/RacerNames.txt, resources/PlayerVehicles/*.json.
inline std::string TrackAssets() {
  return std::string(BUSGAME_SOURCE_DIR) + "/tests/assets/race";
}

class RaceTrack {
 public:
  explicit RaceTrack(int spawnPointCount = 4, std::uint64_t seed = 1) {
    world.random().Seed(seed);
    world.System<engine::AssetDatabase>().SetRoot(TrackAssets());
    world.CreateObject("InputManager").AddComponent<Kestrel::InputManager>();
    world.layers().SetName(kIgnoreCollisionLayer, "IgnoreCollision");
    ui = &world.CreateObject("RaceUI").AddComponent<Kestrel::RaceUI>();
    ranks = &world.CreateObject("RankManager").AddComponent<Kestrel::RankManager>();
    cameras = &world.CreateObject("CameraManager").AddComponent<Kestrel::CameraManager>();
    sound = &world.CreateObject("SoundManager").AddComponent<Kestrel::SoundManager>();

    engine::SceneObject& path = world.CreateObject("Path");
    const engine::Vector3 corners[] = {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}};
    int n = 0;
    for (const auto& corner : corners)
      world.CreateObject("Node" + std::to_string(n++), &path.transform()).transform().set_position(corner);
    path.AddComponent<Kestrel::WaypointCircuit>();
    pathContainer = &path.transform();

    engine::SceneObject& spawns = world.CreateObject("Spawnpoints");
    for (int k = 1; k <= spawnPointCount; ++k) {
      auto& slot = world.CreateObject("Slot" + std::to_string(k), &spawns.transform());
      slot.transform().set_position({0, 0, 50.0f - 5.0f * static_cast<float>(k)});
    }
    spawnpointContainer = &spawns.transform();

    playerTemplate = MakeTemplate("PlayerBus", "Player",
                                  {{{"type", "PlayerControl"}},
                                   {{"type", "RigidBody"}, {"useGravity", false}, {"isKinematic", true}},
                                   {{"type", "CarController"}, {"canControl", false}}});
    for (const char* name : {"Red", "Blue", "Green", "Yellow", "Black"})
      opponentTemplates.push_back(MakeTemplate(name, "Untagged", {{{"type", "OpponentControl"}}}));
  }

  // A racer template: statistics, a progress tracker, one child body part, plus `extra` components.
  static Kestrel::TemplateHandle MakeTemplate(const std::string& name, const std::string& tag,
                                              nlohmann::json extra = nlohmann::json::array()) {
    nlohmann::json components = {{{"type", "Statistics"}}, {{"type", "ProgressTracker"}}};
    for (auto& component : extra) components.push_back(component);
    auto source = std::make_shared<engine::Template>();
    source->name = "templates/" + name;
    source->file = "templates/" + name + ".json";
    source->root = {
        {"name", name}, {"tag", tag}, {"components", components}, {"children", {{{"name", "Body"}}}}};
    return source;
  }

  // The race controller with the track wired in; `configure` runs before its creation hook.
  Kestrel::RaceManager& MakeRace(const std::function<void(Kestrel::RaceManager&)>& configure = {},
                                 int opponents = 3) {
    engine::World::ActivationBatch batch(world);
    raceObject = &world.CreateObject("RaceManager");
    race = &raceObject->AddComponent<Kestrel::RaceManager>();
    race->pathContainer = pathContainer;
    race->spawnpointContainer = spawnpointContainer;
    race->playerCar = playerTemplate;
    race->opponentCars.assign(opponentTemplates.begin(), opponentTemplates.begin() + opponents);
    if (configure) configure(*race);
    return *race;
  }

  // Runs with an assets root that holds no names file.
  void WithoutNames() {
    world.System<engine::AssetDatabase>().SetRoot(std::string(BUSGAME_SOURCE_DIR) +
                                                  "/tests/assets/automation");
  }
  engine::PrefStore& prefs() { return world.System<engine::Prefs>().store(); }

  // Steps whole frames of `dt` until `seconds` of unscaled time have passed.
  void Run(float seconds, float dt = 0.02f) {
    for (float t = 0; t < seconds - dt * 0.5f; t += dt) world.Step(dt);
  }
  // Steps until `done` holds or `limit` seconds pass; returns the scaled time then.
  float RunUntil(const std::function<bool()>& done, float limit, float dt = 0.01f) {
    for (float t = 0; t < limit && !done(); t += dt) world.Step(dt);
    return world.time().time();
  }

  std::vector<Kestrel::Statistics*> Racers() { return world.FindObjectsOfType<Kestrel::Statistics>(); }
  Kestrel::Statistics* Player() {
    engine::SceneObject* p = world.FindWithTag("Player");
    return p ? p->GetComponent<Kestrel::Statistics>() : nullptr;
  }
  int SlotOf(const engine::SceneObject& racer) {
    for (std::size_t i = 0; i < spawnpointContainer->gameObject().childCount(); ++i)
      if (engine::Vector3::Distance(spawnpointContainer->gameObject().child(i).transform().position(),
                                    racer.transform().position()) < 0.01f)
        return static_cast<int>(i) + 1;
    return 0;
  }

  engine::LogCapture log;
  engine::World world;
  Kestrel::RaceUI* ui = nullptr;
  Kestrel::RankManager* ranks = nullptr;
  Kestrel::CameraManager* cameras = nullptr;
  Kestrel::SoundManager* sound = nullptr;
  engine::Transform* pathContainer = nullptr;
  engine::Transform* spawnpointContainer = nullptr;
  Kestrel::TemplateHandle playerTemplate;
  std::vector<Kestrel::TemplateHandle> opponentTemplates;
  engine::SceneObject* raceObject = nullptr;
  Kestrel::RaceManager* race = nullptr;
};

}  // namespace racetest
