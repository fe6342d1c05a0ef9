// The chase camera in the real Gameplay level, with the rivals right behind the player's bus: a
// probe counts the frames in which something stands between the camera and the bus (a building,
// the road, another bus) or the camera sits inside another bus. The camera rises over a vehicle in
// the way, so the bus stays in view.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "tests/app/HeadlessGame.h"
#include "bus/GameManager.h"
#include "camera/PlayerCamera.h"
#include "engine/physics/RaycastHit.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "engine/vehicle/CarController.h"

namespace {

using engine::Vector3;

constexpr float kRaceSeconds = 200.0f;
constexpr float kBehind = 20.0f;  // a rival this close behind the bus counts as "right behind"

struct SightCount {
  int frames = 0;
  int blocked = 0;
  int rivalBehind = 0;
};

// The body of a bus: its box collider, which every bus template carries on its "Collider" child.
const engine::BoxCollider* Body(engine::SceneObject& bus) {
  for (engine::BoxCollider* box : bus.GetComponentsInChildren<engine::BoxCollider>())
    if (!box->isTrigger()) return box;
  return nullptr;
}

bool Inside(const engine::BoxCollider& box, const Vector3& point) {
  const Vector3 local = box.transform().InverseTransformPoint(point) - box.center();
  const Vector3 half = box.size() * 0.5f;
  return std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z;
}

class ChaseSight : public ::testing::Test {
 protected:
  void SetUp() override {
    busgame::AppOptions options = busgame_test::HeadlessGame("Gameplay");
    options.seed = 4;
    app = std::make_unique<busgame::Application>(options);
    ASSERT_TRUE(app->Start());
  }

  engine::World& world() { return app->world(); }

  template <class Condition>
  bool StepUntil(Condition condition, int maxFrames) {
    for (int i = 0; i < maxFrames && !condition(); ++i)
      if (!app->StepFrame()) return false;
    return condition();
  }

  // Puts the player's bus on pole, the rivals behind it, holds it to a pace they can keep up with
  // and hands it to the AI driver; then counts over the race.
  SightCount Race() {
    SightCount count;
    EXPECT_TRUE(StepUntil([&] { return world().time().timeScale() == 0; }, 600));
    engine::SceneObject* player = world().FindWithTag("Player");
    auto* camera = world().FindObjectOfType<Kestrel::PlayerCamera>();
    auto* race = world().FindObjectOfType<Kestrel::RaceManager>();
    auto* game = world().FindObjectOfType<GameManager>();
    if (!player || !camera || !race || !game) {
      ADD_FAILURE() << "the Gameplay scene lacks its player bus, camera, race or level controller";
      return count;
    }
    std::vector<engine::SceneObject*> rivals;
    for (Kestrel::Statistics* stats : world().FindObjectsOfType<Kestrel::Statistics>())
      if (&stats->gameObject() != player) rivals.push_back(&stats->gameObject());
    for (engine::SceneObject* rival : rivals) {
      auto* stats = rival->GetComponent<Kestrel::Statistics>();
      if (stats->rank != 1) continue;
      const Vector3 pole = rival->transform().position();
      const auto poleRotation = rival->transform().rotation();
      rival->transform().SetPositionAndRotation(player->transform().position(), player->transform().rotation());
      player->transform().SetPositionAndRotation(pole, poleRotation);
    }
    player->GetComponent<engine::CarController>()->maxSpeed *= 0.85f;
    game->StartRace();
    player->GetComponent<Kestrel::Statistics>()->AIMode();
    EXPECT_TRUE(StepUntil([&] { return race->raceStarted; }, 60 * 15));

    const float start = world().time().time();
    while (world().time().time() - start < kRaceSeconds) {
      if (!app->StepFrame()) break;
      if (camera->cameraMode != Kestrel::CameraMode::Chase) continue;
      ++count.frames;
      const Vector3 eye = camera->transform().position();
      // The lower back of the bus, just ahead of its tail: what a tailgater's roof hides first.
      const engine::Transform& body = player->transform();
      const Vector3 bus = body.position() - body.forward() * 4.5f + body.up() * 1.2f;
      const Vector3 line = bus - eye;
      engine::RaycastOptions options;
      options.maxDistance = line.magnitude();
      options.triggers = engine::QueryTriggerInteraction::Ignore;
      options.ignoreObject = player;
      bool blocked = engine::Physics::Raycast(world(), eye, line.normalized(), options).has_value();
      bool behind = false;
      for (engine::SceneObject* rival : rivals) {
        if (const engine::BoxCollider* body = Body(*rival); body && Inside(*body, eye)) blocked = true;
        const Vector3 back = player->transform().InverseTransformPoint(rival->transform().position());
        behind = behind || (back.z < 0 && back.z > -kBehind && std::abs(back.x) < 4.0f);
      }
      count.blocked += blocked;
      count.rivalBehind += behind;
    }
    return count;
  }

  std::unique_ptr<busgame::Application> app;
};

TEST_F(ChaseSight, ARivalRightBehindNeverHidesTheBus) {
  const SightCount count = Race();
  ASSERT_GT(count.frames, 60 * 150) << "the chase camera ran for most of the race";
  const double blocked = 100.0 * count.blocked / count.frames;
  const double behind = 100.0 * count.rivalBehind / count.frames;
  std::printf("chase frames %d, line of sight blocked in %d (%.2f %%), a rival within %.0f m behind in %.1f %%\n",
              count.frames, count.blocked, blocked, kBehind, behind);
  RecordProperty("blocked_percent", std::to_string(blocked));
  EXPECT_GT(behind, 25.0) << "the rivals stayed close behind the bus";
  EXPECT_LT(blocked, 1.0);
}

}  // namespace
