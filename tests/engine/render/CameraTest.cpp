/*
 * Checks the camera's matrices and the conversions between world, viewport and screen against
 * positions worked out by hand, then the choice of the main camera. The tests share a fixture with
 * one untagged camera on an 800 by 400 screen, and the expected numbers follow from that size. In
 * view space x points right, y up and z forward, so a projected point carries its depth as z.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Compares each component apart, so a failure shows which axis is off.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    // The 2:1 shape gives an aspect of 2, which the projection test uses for its right edge.
    world.System<Renderer>().SetScreenSize(800, 400);
    object = &world.CreateObject("Camera");
    camera = &object->AddComponent<Camera>();
  }
  World world;
  SceneObject* object;
  Camera* camera;
};

// A yaw of 90 degrees turns forward from +z to +x and right from +x to -z. The point at z = -11 is
// therefore one unit to the right of a camera at z = -10.
TEST_F(CameraTest, WorldToCameraIsTheInverseOfThePose) {
  object->transform().set_position({1, 2, -10});
  object->transform().set_eulerAngles({0, 90, 0});  // looking along +x
  const Matrix4x4 view = camera->worldToCameraMatrix();
  ExpectNear(view.MultiplyPoint3x4({11, 2, -10}), {0, 0, 10});  // ten metres ahead
  ExpectNear(view.MultiplyPoint3x4({1, 2, -11}), {1, 0, 0});    // to the camera's right
  ExpectNear(view.MultiplyPoint3x4({1, 5, -10}), {0, 3, 0});

  // An explicit matrix wins until reset.
  camera->set_worldToCameraMatrix(Matrix4x4::identity());
  ExpectNear(camera->worldToCameraMatrix().MultiplyPoint3x4({4, 5, 6}), {4, 5, 6});
  // Without the reset the identity matrix would stay in force and the pose would be ignored.
  camera->ResetWorldToCameraMatrix();
  ExpectNear(camera->worldToCameraMatrix().MultiplyPoint3x4({11, 2, -10}), {0, 0, 10});
}

TEST_F(CameraTest, ProjectionFollowsFieldOfViewAndAspect) {
  camera->fieldOfView = 90.0f;
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);  // 800 x 400 screen
  // At depth 1 with a 90 degree vertical view, y = 1 is the top edge and x = 2 the right edge.
  ExpectNear(camera->WorldToViewportPoint({2, 1, 1}), {1, 1, 1});
  // The centre of the view lands on the middle pixel, and z keeps the distance of 5 instead of a
  // value scaled to the clip range.
  ExpectNear(camera->WorldToScreenPoint({0, 0, 5}), {400, 200, 5});
  camera->orthographic = true;
  // This is half the height of the view: 3 up and down, and 3 x 2 = 6 to each side. The point (6,
  // -3) is thus the lower right corner, (1, 0) in the viewport.
  camera->orthographicSize = 3.0f;
  ExpectNear(camera->WorldToViewportPoint({6, -3, 7}), {1, 0, 7});
}

TEST_F(CameraTest, ScreenPointsRoundTripThroughTheWorld) {
  object->transform().set_position({3, 4, 5});
  object->transform().set_eulerAngles({20, 30, 5});
  // Covers x from 200 to 600 of the 800 pixels, so a conversion that forgets the viewport's offset
  // or width does not come back to the same point.
  camera->rect = {0.25f, 0.0f, 0.5f, 1.0f};
  // The origin lies about 4 units behind this camera, so the round trip has to hold for negative
  // depth too. The last point is less than half a unit ahead.
  const Vector3 points[] = {{0, 0, 0}, {10, 3, 40}, {-4, 2, 12}, {3, 4, 5.5f}};
  for (bool ortho : {false, true}) {
    camera->orthographic = ortho;
    Vector3 many[std::size(points)];
    camera->WorldToScreenPoints(points, many);
    for (std::size_t i = 0; i < std::size(points); ++i) {
      const Vector3& p = points[i];
      const Vector3 screen = camera->WorldToScreenPoint(p);
      EXPECT_EQ(many[i], screen) << "the batch projects as one point at a time does";
      ExpectNear(camera->ScreenToWorldPoint(screen), p, 2e-3f);
      ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(p)), p, 2e-3f);
    }
  }
}

TEST_F(CameraTest, RayThroughTheViewportCentreRunsAlongForward) {
  object->transform().set_position({0, 1, 0});
  object->transform().set_eulerAngles({30, 45, 0});
  const Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0});
  ExpectNear(ray.direction, object->transform().forward());
  // The ray starts on the near plane, not at the eye. At the centre of the view that is exactly
  // nearClipPlane away; towards the corners it would be farther.
  EXPECT_NEAR(Vector3::Distance(ray.origin, object->transform().position()), camera->nearClipPlane, 1e-3f);
  // Screen (0, 0) is the lower left corner, so the direction leans against the camera's right.
  const Ray corner = camera->ScreenPointToRay({0, 0, 0});
  EXPECT_LT(Vector3::Dot(corner.direction, object->transform().right()), 0.0f);
}

TEST_F(CameraTest, ObliqueProjectionClipsAtThePlane) {
  // A mirror at y = 0 seen by a camera looking down at it from (0, 5, -10): the reflection
  // camera sits mirrored below the plane, looking up, and must see only what is above it.
  object->transform().set_position({0, -5, -10});
  // The mirrored pose has both the height and the pitch negated; a negative pitch looks up.
  object->transform().set_eulerAngles({-25, 0, 0});
  const Matrix4x4 view = camera->worldToCameraMatrix();
  const Vector3 normal = Vector3::Normalize(view.MultiplyVector(Vector3::up()));
  const Vector3 onPlane = view.MultiplyPoint3x4({0, 0, 0});
  // The plane is stored as n·p + d = 0 in view space, so d is minus the dot product of the normal
  // and a point on it. The normal points to the side that is kept.
  const Vector4 plane{normal.x, normal.y, normal.z, -Vector3::Dot(normal, onPlane)};
  const Matrix4x4 oblique = camera->CalculateObliqueMatrix(plane);
  // After the division by w, the near plane lies at -1 and the far plane at 1.
  auto ndcZ = [&](const Vector3& world) {
    const Vector4 clip = oblique * (view * ToVector4(world, 1.0f));
    return clip.z / clip.w;
  };
  EXPECT_NEAR(ndcZ({0, 0, 8}), -1.0f, 1e-3f);  // on the plane: the new near plane
  // A second point at another depth shows that the whole mirror plane maps to -1, not just one
  // spot on it.
  EXPECT_NEAR(ndcZ({3, 0, 20}), -1.0f, 1e-3f);
  EXPECT_LT(ndcZ({0, -1, 8}), -1.0f);  // below, between camera and mirror: clipped
  const float above = ndcZ({0, 2, 8});
  EXPECT_GT(above, -1.0f);
  EXPECT_LE(above, 1.0f);
  // x and y are those of the plain projection.
  const Vector4 a = oblique * (view * Vector4{1, 2, 9, 1});
  const Vector4 b = camera->projectionMatrix() * (view * Vector4{1, 2, 9, 1});
  EXPECT_NEAR(a.x / a.w, b.x / b.w, 1e-4f);
  EXPECT_NEAR(a.y / a.w, b.y / b.w, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  // The fixture's camera is enabled but carries no MainCamera tag, so it does not count.
  EXPECT_EQ(Camera::main(world), nullptr);
  SceneObject& other = world.CreateObject("Other");
  other.set_tag("MainCamera");
  Camera& tagged = other.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(world), &tagged);
  tagged.set_enabled(false);
  EXPECT_EQ(Camera::main(world), nullptr);
  // The disabled camera leaves the list too, which leaves the fixture's own camera.
  EXPECT_EQ(Camera::allCameras(world).size(), 1u);
  other.SetActive(true);
  tagged.set_enabled(true);
  // Deactivating the object removes its camera from the list just as disabling the component does,
  // so the one left is now the tagged camera.
  object->SetActive(false);
  EXPECT_EQ(Camera::allCameras(world).size(), 1u);
  EXPECT_EQ(Camera::main(world), &tagged);
}

}  // namespace
}  // namespace engine
