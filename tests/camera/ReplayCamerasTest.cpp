// The trackside camera of the replays and the orbiting camera of the results.
#include <gtest/gtest.h>

#include "camera/CinematicCamera.h"
#include "camera/OrbitAroundCamera.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace replaycameras {
namespace {

using namespace engine;
using Kestrel::CinematicCamera;
using Kestrel::OrbitAroundCamera;

// A world with a tagged car, a parent holding the candidate camera positions, and the cinematic
// camera under test.
struct Track {
  World world;
  SceneObject* player;
  SceneObject* positions;
  Camera* camera;
  CinematicCamera* cinematic;

  // Camera positions at the given points; the cinematic camera is made after them, so its first
  // frame collects them.
  explicit Track(std::initializer_list<Vector3> points, bool parentSet = true) {
    // The car starts at the origin, so a point's distance from it is simply the point's length.
    player = &world.CreateObject("Car");
    player->set_tag("Player");
    positions = &world.CreateObject("Positions");
    int n = 0;
    for (const Vector3& p : points)
      world.CreateObject("P" + std::to_string(n++), &positions->transform()).transform().set_position(p);
    SceneObject& cam = world.CreateObject("Cinematic");
    camera = &cam.AddComponent<Camera>();
    cinematic = &cam.AddComponent<CinematicCamera>();
    if (parentSet) cinematic->CameraPositionsParent = &positions->transform();
  }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
  Vector3 at() const { return cinematic->transform().position(); }
};

TEST(CinematicCamera, StandsAtTheNearestPositionAndCutsAtOnce) {
  // The last two points are identical, and the count of 4 shows that duplicates are kept.
  Track t({{0, 5, 0}, {100, 5, 0}, {50, 5, 40}, {50, 5, 40}});
  t.Frames(1);
  EXPECT_EQ(t.cinematic->cameraPositions.size(), 4u);
  EXPECT_EQ(t.cinematic->target.get(), &t.player->transform()) << "found by the Player tag";
  EXPECT_EQ(t.at(), (Vector3{0, 5, 0}));
  // The car is now about 20.6 from (100, 5, 0) and about 50 from the doubled point. One frame must
  // be enough, as the camera cuts and does not glide.
  t.player->transform().set_position({80, 0, 0});
  t.Frames(1);
  EXPECT_EQ(t.at(), (Vector3{100, 5, 0}));
  // Looking at the car.
  EXPECT_NEAR(t.cinematic->transform().forward().x, -0.97f, 0.01f);
}

TEST(CinematicCamera, OfTwoPositionsAsNearTheFirstListedIsUsed) {
  // Both points are exactly 10 away, so only the list order can decide.
  Track t({{-10, 0, 0}, {10, 0, 0}});
  t.Frames(1);
  EXPECT_EQ(t.at(), (Vector3{-10, 0, 0}));
}

TEST(CinematicCamera, WithoutAParentTheCameraNeverMoves) {
  Track t({{30, 0, 0}}, false);
  // A place that is neither the origin nor the listed point, so any move would show.
  t.cinematic->transform().set_position({1, 2, 3});
  t.Frames(5);
  EXPECT_TRUE(t.cinematic->cameraPositions.empty());
  EXPECT_EQ(t.at(), (Vector3{1, 2, 3}));
}

TEST(CinematicCamera, FieldOfViewNarrowsAsTheCarComesCloseEvenWhilePaused) {
  struct Case {
    float distance, fov;
  };
  // The expected values fit 60 - 900 / distance with a floor of 30: 60 gives 45, 120 gives 52.5,
  // and 15 would give 0 but is held at 30.
  for (const Case c : {Case{15, 30}, Case{30, 30}, Case{60, 45}, Case{120, 52.5f}}) {
    SCOPED_TRACE(c.distance);
    EXPECT_FLOAT_EQ(CinematicCamera::WantedFieldOfView(c.distance), c.fov);
    Track t({{0, 0, 0}});
    // The only position is the origin, so the camera is exactly c.distance from the car.
    t.player->transform().set_position({c.distance, 0, 0});
    t.world.time().set_timeScale(0);  // real time eases the zoom
    // 12 s of real time, enough for the zoom to settle within the tolerance.
    t.Frames(600);
    EXPECT_NEAR(t.camera->fieldOfView, c.fov, 0.05f);
  }
}

TEST(OrbitAroundCamera, CirclesThePlayerInRealTime) {
  World world;
  SceneObject& car = world.CreateObject("Car");
  car.set_tag("Player");
  car.transform().set_position({10, 0, 10});
  auto& orbit = world.CreateObject("Orbit").AddComponent<OrbitAroundCamera>();
  orbit.rotateSpeed = 30;
  world.time().set_timeScale(0);                    // paused: it still turns
  for (int i = 0; i < 150; ++i) world.Step(0.02f);  // 3 s
  // 30 degrees a second for 3 s. The tolerance of 0.7 leaves room for one frame's turn of 0.6.
  EXPECT_NEAR(orbit.angle(), 90, 0.7f);
  const Vector3 offset = orbit.transform().position() - car.transform().position();
  // 90 degrees round from behind (0, 1, -7): to the left of the car, at its height and distance.
  EXPECT_NEAR(offset.x, -7, 0.1f);
  EXPECT_NEAR(offset.y, 1, 1e-3);
  EXPECT_NEAR(offset.z, 0, 0.1f);
  // From 7 to the side and 1 above, facing the car gives 7 / sqrt(50), about 0.99.
  EXPECT_NEAR(orbit.transform().forward().x, 0.99f, 0.02f);
}

}  // namespace
}  // namespace replaycameras
