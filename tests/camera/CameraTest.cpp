/*
 * Runs the player camera and the camera manager inside small live worlds, stepping time and then
 * reading back what the cameras settled on. The player-camera tests build the world, then a
 * vehicle, then the camera, and step at least two frames before using it, since it picks up its
 * surroundings while frames run. Long runs let eased values settle, while short ones catch them
 * still in motion. The manager tests check which camera is enabled, where the single audio
 * listener hangs, and when the minimap draws.
 */
#include <gtest/gtest.h>

#include "camera/CameraManager.h"
#include "camera/ChildCameraPosition.h"
#include "camera/PlayerCamera.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "tests/support/RaceFixture.h"

namespace cameratest {
namespace {

using namespace engine;
using Kestrel::CameraManager;
using Kestrel::CameraMode;
using Kestrel::ChildCameraPosition;
using Kestrel::PlayerCamera;

// A vehicle tagged "Player" flying straight at a constant speed, with optional camera mounts.
struct Vehicle {
  SceneObject* root;
  RigidBody* body;
  // Gravity and drag are off, so the speed holds with no ground below. At the default speed of 0
  // the vehicle stays put, and camera positions can be read as plain world coordinates. The
  // pointers are borrowed from the world, which must outlive this struct.
  explicit Vehicle(World& world, float speed = 0) {
    root = &world.CreateObject("Player");
    root->set_tag("Player");
    root->AddComponent<SphereCollider>();
    body = &root->AddComponent<RigidBody>();
    body->mass = 1000;
    body->useGravity = false;
    body->drag = 0;
    body->set_velocity({0, 0, speed});
  }
  void Mount(const char* name, CameraMode mode) {
    // Parented to the vehicle, so the mount travels with it.
    SceneObject& m = root->world().CreateObject(name, &root->transform());
    m.AddComponent<ChildCameraPosition>().mode = mode;
  }
};

// Each step is 0.02 s, so 50 frames make one second and the counts below read as times: 300 frames
// are 6 s.
void Frames(World& world, int n) {
  for (int i = 0; i < n; ++i) world.Step(0.02f);
}

TEST(PlayerCameraTest, ChaseDistanceSettlesAtSixAtTwentyMetresPerSecond) {
  World world;
  Vehicle car(world, 20.0f);
  auto& cam = world.CreateObject("Camera").AddComponent<PlayerCamera>();
  Frames(world, 5);
  EXPECT_LT(cam.currentDistance(), 6.0f) << "pulls back from the vehicle during the first frames";
  Frames(world, 300);
  EXPECT_NEAR(cam.currentDistance(), 6.0f, 0.01f);
  // velocityDir carries the speed as well as the direction: 20 along z, not a unit vector.
  EXPECT_NEAR(cam.velocityDir.z, 20.0f, 0.01f);
  // Vehicle minus camera: the vehicle drives along +z, so a positive z means the camera trails it.
  const Vector3 behind = car.root->transform().position() - cam.transform().position();
  EXPECT_GT(behind.z, 5.0f) << "the chase camera sits behind";
}

// A vehicle between the chase camera and the back of the followed one lifts the camera over it;
// scenery in the same place does not, and the lift eases away once the vehicle has gone.
TEST(PlayerCameraTest, ChaseRisesOverAVehicleInTheWayAndEasesBack) {
  World world;
  Vehicle car(world);
  auto& cam = world.CreateObject("Camera").AddComponent<PlayerCamera>();
  // Fixed here so the result does not hang on the defaults. Both obstacles below span y 0 to 2 and
  // z -2.75 to -2.25, between the vehicle at the origin and the camera behind it.
  cam.sightBack = 0.0f;
  cam.sightSpread = 0.0f;
  cam.sightHeight = 0.5f;
  Frames(world, 200);
  const float settled = cam.transform().position().y;
  EXPECT_NEAR(settled, 1.5f, 0.05f);

  SceneObject& wall = world.CreateObject("Wall");
  wall.transform().set_position({0, 1.0f, -2.5f});
  wall.AddComponent<BoxCollider>().set_size({3, 2, 0.5f});
  Frames(world, 100);
  EXPECT_FLOAT_EQ(cam.rise(), 0.0f) << "scenery is not a vehicle";
  // Has to go before the rival takes the same spot, or the rise could not be put down to the rival
  // alone.
  wall.SetActive(false);

  SceneObject& rival = world.CreateObject("Rival");
  rival.transform().set_position({0, 1.0f, -2.5f});
  rival.AddComponent<BoxCollider>().set_size({3, 2, 0.5f});
  // The rigid body is what sets the rival apart from the wall, which has the same size and place.
  // Kinematic keeps it from falling or being pushed away.
  rival.AddComponent<RigidBody>().set_isKinematic(true);
  Frames(world, 100);
  EXPECT_NEAR(cam.rise(), cam.riseHeight, 0.05f);
  EXPECT_NEAR(cam.transform().position().y, settled + cam.riseHeight, 0.1f);

  rival.SetActive(false);
  // Only 0.2 s after the rival goes, most of the lift must remain; the 8 s that follow bring it to
  // zero.
  Frames(world, 10);
  EXPECT_GT(cam.rise(), 1.0f) << "eases back, no jump";
  Frames(world, 400);
  EXPECT_NEAR(cam.rise(), 0.0f, 0.05f);
}

TEST(PlayerCameraTest, CameraButtonCyclesFirstPersonFixedChase) {
  World world;
  Vehicle car(world);
  car.Mount("Cockpit", CameraMode::FirstPerson);
  car.Mount("Roof", CameraMode::Fixed);
  auto& cam = world.CreateObject("Camera").AddComponent<PlayerCamera>();
  Frames(world, 2);
  ASSERT_EQ(cam.fixedCamPosition().size(), 2u);
  // Three views and four presses: the third press returns to chase and the fourth shows the cycle
  // starting over.
  const CameraMode expected[] = {CameraMode::FirstPerson, CameraMode::Fixed, CameraMode::Chase,
                                 CameraMode::FirstPerson};
  for (CameraMode mode : expected) {
    cam.SwitchCameras();
    EXPECT_EQ(cam.cameraMode, mode);
  }
}

TEST(PlayerCameraTest, WithoutMountsTheButtonKeepsChase) {
  World world;
  Vehicle car(world);
  auto& cam = world.CreateObject("Camera").AddComponent<PlayerCamera>();
  Frames(world, 2);
  cam.SwitchCameras();
  EXPECT_EQ(cam.cameraMode, CameraMode::Chase);
  // An index of -1 goes with chase, when no mount is selected.
  EXPECT_EQ(cam.index, -1);
}

TEST(PlayerCameraTest, FirstPersonLookIsClampedAndSnapsBackAfterASecond) {
  World world;
  Vehicle car(world);
  car.Mount("Cockpit", CameraMode::FirstPerson);
  auto& cam = world.CreateObject("Camera").AddComponent<PlayerCamera>();
  Frames(world, 2);
  cam.SwitchCameras();
  // Held for 2 s, long enough to reach both limits. A negative orbitY gives a positive pitch.
  cam.orbitX = 1;
  cam.orbitY = -1;
  Frames(world, 100);
  EXPECT_FLOAT_EQ(cam.firstPersonYaw(), 60.0f);
  EXPECT_FLOAT_EQ(cam.firstPersonPitch(), 30.0f);
  cam.orbitX = cam.orbitY = 0;
  // 45 frames are 0.9 s, just short of the one-second wait; the next 150 take it to 3.9 s, well
  // into the return.
  Frames(world, 45);
  EXPECT_FLOAT_EQ(cam.firstPersonYaw(), 60.0f) << "waits a second";
  Frames(world, 150);
  EXPECT_LT(cam.firstPersonYaw(), 5.0f);
}

TEST(PlayerCameraTest, LookLeftTurnsTheChaseToTheVehiclesLeftFromTheNextFrame) {
  World world;
  Vehicle car(world);
  auto& cam = world.CreateObject("Camera").AddComponent<PlayerCamera>();
  Frames(world, 200);
  cam.lookLeft = true;
  Frames(world, 400);
  const Vector3 offset = cam.transform().position() - car.root->transform().position();
  EXPECT_GT(offset.x, 4.0f) << "looking towards the left side, the camera sits on the right";
  // lookLeft is not cleared by the test, so looking right has to win without the left button being
  // released first.
  cam.lookRight = true;
  Frames(world, 400);
  EXPECT_LT((cam.transform().position() - car.root->transform().position()).x, -4.0f);
}

TEST(CameraManagerTest, OneListenerTravelsWithTheActiveCamera) {
  World world;
  world.CreateObject("OldEars").AddComponent<AudioListener>();
  SceneObject& manager = world.CreateObject("Cameras");
  Camera& grid = world.CreateObject("Grid").AddComponent<Camera>();
  Camera& player = world.CreateObject("Player").AddComponent<Camera>();
  CameraManager* cameras = nullptr;
  {
    // The manager gets its camera references in the same batch that adds it, so they are in place
    // before the first step.
    World::ActivationBatch batch(world);
    cameras = &manager.AddComponent<CameraManager>();
    cameras->startingGridCamera = &grid;
    cameras->playerCamera = &player;
  }
  world.Step(0.02f);
  // The old listener was there first, so a count of one means the manager leaves no duplicate
  // behind.
  EXPECT_EQ(world.FindObjectsOfType<AudioListener>().size(), 1u);
  cameras->ActivateStartingGridCamera();
  EXPECT_TRUE(grid.enabled());
  EXPECT_FALSE(player.enabled());
  EXPECT_EQ(cameras->audioListener()->transform().parent(), &grid.transform());
  cameras->ActivatePlayerCamera();
  EXPECT_FALSE(grid.enabled());
  EXPECT_TRUE(player.enabled());
  EXPECT_EQ(cameras->audioListener()->transform().parent(), &player.transform());
  // cinematicCamera was never assigned; switching the others off here would leave no view at all.
  cameras->ActivateCinematicCamera();
  EXPECT_TRUE(player.enabled()) << "no cinematic camera: nothing changes";
}

TEST(CameraManagerTest, MinimapIsOnOnlyWhileRacing) {
  {
    // Scoped so that this race and its world are gone before the second one is built.
    racetest::RaceTrack track;
    Camera& minimap = track.world.CreateObject("Minimap").AddComponent<Camera>();
    track.cameras->minimapCamera = &minimap;
    track.MakeRace([](Kestrel::RaceManager& r) { r.showStartingGrid = true; });
    track.Run(0.5f);
    EXPECT_FALSE(minimap.enabled()) << "starting grid";
  }
  racetest::RaceTrack track;
  Camera& minimap = track.world.CreateObject("Minimap").AddComponent<Camera>();
  track.cameras->minimapCamera = &minimap;
  Kestrel::RaceManager& race = track.MakeRace();
  track.RunUntil([&] { return race.raceStarted; }, 30.0f);
  // A few more hundredths of a second let the manager notice the new race state before the minimap
  // is read.
  track.Run(0.05f);
  EXPECT_TRUE(minimap.enabled());
  race.PauseRace();
  track.Run(0.05f);
  EXPECT_FALSE(minimap.enabled()) << "paused";
}

}  // namespace
}  // namespace cameratest
