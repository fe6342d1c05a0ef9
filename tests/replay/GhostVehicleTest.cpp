// The ghost of the best lap: recording in every physics step, playback to the end of its frames,
// a bus ghost driven by its frames alone, a time trial without its start point.
#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "engine/vehicle/CarController.h"
#include "tests/support/RaceFixture.h"
#include "race/TimeTrialConfig.h"
#include "replay/GhostVehicle.h"
#include "vehicles/Motorbike_Controller.h"

namespace {

using Kestrel::GhostVehicle;
using Kestrel::RaceManager;
using Kestrel::VehicleState;
using racetest::RaceTrack;

struct GhostTrack {
  RaceTrack track;
  RaceManager* race = nullptr;
  engine::SceneObject* player = nullptr;
  GhostVehicle* recorder = nullptr;
  float step = 0;

  // The order matters: the player exists only after the first step of the race, and the recorder
  // gets a step to start up before a test uses it. Later steps last one fixed time step each, so
  // that one call records or plays one frame.
  GhostTrack() {
    race = &track.MakeRace([](RaceManager& r) { r.totalRacers = 1; });
    track.world.Step(0.02f);
    player = &track.Player()->gameObject();
    recorder = &player->AddComponent<GhostVehicle>();
    step = track.world.time().fixedDeltaTime();
    track.world.Step(step);
  }
  // Looked up anew at each use, because the ghost removes itself at the end of its frames and a
  // kept pointer would dangle.
  GhostVehicle* Ghost() {
    return race->activeGhostCar ? race->activeGhostCar->GetComponent<GhostVehicle>() : nullptr;
  }
};

TEST(GhostVehicle, RecordsEveryPhysicsStepWithThePackagesInputs) {
  GhostTrack t;
  auto& bus = *t.player->GetComponent<engine::CarController>();
  // With external control on, the package leaves the inputs set here alone instead of reading the
  // keyboard over them.
  bus.externalController = true;
  bus.gasInput = 0.6f;
  bus.steerInput = -0.25f;
  // Recording is off until now, so the steps of the constructor leave no frames and five steps
  // give exactly five.
  t.recorder->record = true;
  for (int i = 0; i < 5; ++i) t.track.world.Step(t.step);
  ASSERT_EQ(t.recorder->vehicleState.size(), 5u);
  EXPECT_FLOAT_EQ(t.recorder->vehicleState.back().Throttle, 0.6f);
  EXPECT_FLOAT_EQ(t.recorder->vehicleState.back().Steer, -0.25f);
  EXPECT_LT(engine::Vector3::Distance(t.recorder->vehicleState.back().Position, t.player->transform().position()),
            0.01f);
}

TEST(GhostVehicle, ALapOfNFramesMovesTheGhostForNMinusTwoStepsThenItIsGone) {
  GhostTrack t;
  constexpr int kFrames = 10;
  // Position and velocity agree: each frame lies 1 m further on, and a velocity of 1 / step covers
  // 1 m in one step.
  for (int i = 0; i < kFrames; ++i)
    t.recorder->vehicleState.emplace_back(engine::Vector3{float(i), 0, 0}, engine::Quaternion::identity(),
                                          engine::Vector3{1 / t.step, 0, 0}, engine::Vector3::zero(), 0.4f, 0.0f,
                                          0.0f, -0.3f);
  t.race->CreateGhostVehicle(*t.player);
  GhostVehicle* ghost = t.Ghost();
  ASSERT_NE(ghost, nullptr);
  EXPECT_TRUE(ghost->vehicleStateCache.empty()) << "the ghost plays its own copy of the lap only";
  int played = 0;
  // The bound ends the loop even if the ghost never removes itself; the checks after it then fail
  // instead of the test hanging.
  for (int i = 0; i < kFrames + 2 && t.Ghost(); ++i) {
    t.track.world.Step(t.step);
    // The step may just have removed the ghost, so it is looked up again before anything is read
    // from it. The count from the step before stays in played.
    if (!t.Ghost()) break;
    played = t.Ghost()->playedSteps();
    // A bus ghost is driven by its frames: not by the keyboard, not against its parking brake.
    auto& package = *t.race->activeGhostCar->GetComponent<engine::CarController>();
    EXPECT_TRUE(package.externalController);
    EXPECT_TRUE(package.canControl);
    EXPECT_FLOAT_EQ(package.gasInput, 0.4f);
    EXPECT_FLOAT_EQ(package.steerInput, -0.3f);
  }
  // Ten frames give eight played steps.
  EXPECT_EQ(played, kFrames - 2);
  EXPECT_EQ(t.Ghost(), nullptr);
  EXPECT_EQ(t.race->activeGhostCar.get(), nullptr);
}

TEST(GhostVehicle, TheGhostLeavesTheRacersLayerButItsMinimapMarkerKeepsItsOwn) {
  GhostTrack t;
  constexpr int kMinimapLayer = 10;
  // Added last, so the clone has the marker as its last child, while child 0 belongs to the
  // vehicle's own body.
  t.track.world.CreateObject("Marker", &t.player->transform()).set_layer(kMinimapLayer);
  t.recorder->vehicleState.assign(50, VehicleState{});
  t.race->CreateGhostVehicle(*t.player);
  engine::SceneObject& ghost = *t.race->activeGhostCar;
  EXPECT_EQ(ghost.layer(), racetest::kIgnoreCollisionLayer) << "a body collides by its root's layer";
  EXPECT_EQ(ghost.child(0).layer(), racetest::kIgnoreCollisionLayer);
  EXPECT_EQ(ghost.child(ghost.childCount() - 1).layer(), kMinimapLayer) << "only the minimap camera draws it";
  EXPECT_EQ(t.player->layer(), 0) << "the racer it was cloned from keeps its layers";
}

TEST(GhostVehicle, AnEmptyRecordingGivesAGhostThatRemovesItselfAtOnce) {
  GhostTrack t;
  // Two frames leave 2 - 2 = 0 steps to play. The ghost is still created and goes in its first
  // step.
  t.recorder->vehicleState.assign(2, VehicleState{});
  t.race->CreateGhostVehicle(*t.player);
  ASSERT_NE(t.Ghost(), nullptr);
  t.track.world.Step(t.step);
  EXPECT_EQ(t.race->activeGhostCar.get(), nullptr);
}

TEST(GhostVehicle, AMotorbikesChassisFramesStayInStepWithItsLapFrames) {
  GhostTrack t;
  // A motorbike alone (a vehicle carries one controller).
  t.track.world.Destroy(*t.player->GetComponent<engine::CarController>());
  // Destroy takes effect during a step, so one has to pass before the motorbike controller is
  // added.
  t.track.world.Step(t.step);
  auto& bike = t.player->AddComponent<Kestrel::Motorbike_Controller>();
  bike.chassis = &t.track.world.CreateObject("Chassis", &t.player->transform());
  t.recorder->OnStart();  // finds the new controller
  t.recorder->record = true;
  for (int i = 0; i < 4; ++i) t.track.world.Step(t.step);
  // The four-frame lap goes into the cache before the lists are cleared; in the reverse order an
  // empty lap would be kept.
  t.recorder->CacheValues();
  t.recorder->ClearValues();
  EXPECT_TRUE(t.recorder->motorbikeChassisState.empty());
  // A slower lap of seven frames is recorded over the cleared lists. Had the chassis list kept its
  // old four, it would hold 11 frames against the lap's 7.
  for (int i = 0; i < 7; ++i) t.track.world.Step(t.step);
  EXPECT_EQ(t.recorder->motorbikeChassisState.size(), t.recorder->vehicleState.size());
  t.recorder->UseCachedValues();
  EXPECT_EQ(t.recorder->vehicleState.size(), 4u);
  // Both lists have to come back from the cache together, since a chassis frame belongs to the lap
  // frame with the same index.
  EXPECT_EQ(t.recorder->motorbikeChassisState.size(), 4u) << "the slower lap's chassis frames go with it";
}

TEST(GhostVehicle, ATimeTrialWithoutItsStartPointNamesItOnceAndStartsOnTheGrid) {
  RaceTrack trial;
  // The number of racers is not set here: the race type alone brings it down to one.
  trial.MakeRace([](RaceManager& r) { r._raceType = RaceManager::RaceType::TimeTrial; });
  trial.world.Step(0.02f);
  ASSERT_EQ(trial.Racers().size(), 1u);
  EXPECT_EQ(trial.log.CountContaining("timeTrialStartPoint"), 1);
  EXPECT_EQ(trial.SlotOf(trial.Player()->gameObject()), 1) << "the one racer's slot";
  EXPECT_NE(trial.Player()->GetComponent<Kestrel::TimeTrialConfig>(), nullptr);
}

}  // namespace
