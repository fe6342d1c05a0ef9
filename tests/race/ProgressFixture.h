#pragma once
// A small test track for the progress code: a race controller with no player template (so its
// first frame stops before spawning), a 100 m square route of four nodes, a finish line at node 0,
// and racers made by hand and driven along the route by setting their transforms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "hud/RaceUI.h"
#include "race/ProgressTracker.h"
#include "race/RaceManager.h"
#include "race/RankManager.h"
#include "race/Statistics.h"
#include "race/WaypointCircuit.h"

namespace Kestrel::testing {

class ProgressFixture : public ::testing::Test {
 protected:
  static constexpr float kSide = 100.0f;
  static constexpr float kLap = 4.0f * kSide;
  // A power of two, so clocks add up to exact lap times.
  static constexpr float kFrame = 0.0625f;

  engine::World world;
  engine::LogCapture log;
  RaceManager* race = nullptr;
  RankManager* ranks = nullptr;
  RaceUI* ui = nullptr;
  WaypointCircuit* circuit = nullptr;
  engine::Transform* route = nullptr;
  engine::BoxCollider* finishLine = nullptr;

  ProgressFixture() {
    engine::Log::SetConsoleEnabled(false);
    ui = &world.CreateObject("RaceUI").AddComponent<RaceUI>();
    ranks = &world.CreateObject("RankManager").AddComponent<RankManager>();
    engine::SceneObject& routeObject = world.CreateObject("Route");
    route = &routeObject.transform();
    const engine::Vector3 corners[] = {{0, 0, 0}, {0, 0, kSide}, {kSide, 0, kSide}, {kSide, 0, 0}};
    for (int k = 0; k < 4; ++k) {
      engine::SceneObject& node = world.CreateObject("Node" + std::to_string(k), route);
      node.transform().set_position(corners[k]);
    }
    // The race controller must be live before the route's creation hook caches it.
    engine::SceneObject& raceObject = world.CreateObject("RaceManager");
    race = &raceObject.AddComponent<RaceManager>();
    race->pathContainer = route;
    circuit = &AddCircuit(routeObject);
    engine::SceneObject& finish = world.CreateObject("Finish");
    finish.set_tag("FinishLine");
    finishLine = &finish.AddComponent<engine::BoxCollider>();
    finishLine->set_isTrigger(true);
  }

  ~ProgressFixture() override { engine::Log::SetConsoleEnabled(true); }

  WaypointCircuit& AddCircuit(engine::SceneObject& routeObject) {
    // The waypoint list is designer data: fill it on an inactive object so the creation hook
    // caches the filled list.
    routeObject.SetActive(false);
    auto& made = routeObject.AddComponent<WaypointCircuit>();
    made.AddWaypointsFromChildren();
    routeObject.SetActive(true);
    return made;
  }

  struct Racer {
    engine::SceneObject* object = nullptr;
    Statistics* stats = nullptr;
    ProgressTracker* tracker = nullptr;
    engine::RigidBody* body = nullptr;
    float routeDistance = 0.0f;  // where the test has put the racer on the route
  };

  // A racer standing on the route `distance` metres along it, facing the direction of travel.
  Racer AddRacer(const std::string& name, float distance, bool player = false) {
    Racer racer;
    racer.object = &world.CreateObject(name);
    if (player) racer.object->set_tag("Player");
    racer.body = &racer.object->AddComponent<engine::RigidBody>();
    racer.body->useGravity = false;
    racer.body->set_isKinematic(true);
    racer.stats = &racer.object->AddComponent<Statistics>();
    racer.tracker = &racer.object->AddComponent<ProgressTracker>();
    Place(racer, distance);
    return racer;
  }

  void Place(Racer& racer, float distance) {
    racer.routeDistance = distance;
    const RoutePoint point = circuit->GetRoutePoint(distance);
    racer.object->transform().SetPositionAndRotation(point.position,
                                                     engine::Quaternion::LookRotation(point.direction));
  }

  void Step(int frames = 1) {
    for (int k = 0; k < frames; ++k) world.Step(kFrame);
  }

  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

  // Starts the clocks without the countdown.
  void StartRace() {
    Step();
    race->raceStarted = true;
  }

  // Drives the racer forward along the route at `speed` m/s until it is `distance` metres along
  // it, crossing the finish line (a multiple of the lap length) as it passes it.
  void DriveTo(Racer& racer, float distance, float speed = 20.0f) {
    const float stride = speed * kFrame;
    while (racer.routeDistance < distance) {
      const float before = racer.routeDistance;
      Place(racer, std::min(before + stride, distance));
      Step();
      if (std::floor(before / kLap) != std::floor(racer.routeDistance / kLap)) {
        racer.stats->OnTriggerEnter(*finishLine);
      }
    }
  }

  void Drive(Racer& racer, float metres, float speed = 20.0f) {
    DriveTo(racer, racer.routeDistance + metres, speed);
  }

  // Just past the line at the end of lap `lap` (1-based) for a racer starting behind the line.
  static float EndOfLap(int lap) { return lap * kLap + 1.0f; }
};

}  // namespace Kestrel::testing
