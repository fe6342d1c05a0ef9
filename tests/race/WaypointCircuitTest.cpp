/*
 * Checks the closed route that racers follow: its table of cumulative distances, the wrapping of
 * distances onto the loop, the spline between waypoints and the collecting of waypoints from child
 * objects. The first tests query the fixture's square, whose four sides of 100 m make the expected
 * numbers easy to work out. Later ones build circuits of their own, and where such a circuit needs
 * waypoints it is added to a switched-off object, so that its list can be filled before the
 * component starts up.
 */
#include <gtest/gtest.h>

#include "ProgressFixture.h"

namespace Kestrel::testing {
namespace {

using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  // Each axis has its own check, so a failure names the one that is off. A tolerance of 0 demands
  // exact equality.
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

using WaypointCircuitTest = ProgressFixture;

TEST_F(WaypointCircuitTest, SquareCachesCumulativeDistancesOfTheClosedLoop) {
  // Four waypoints give five entries. The last one closes the loop back to waypoint 0 and is
  // therefore its length.
  EXPECT_EQ(circuit->distances, (std::vector<float>{0, 100, 200, 300, 400}));
  circuit->GetRoutePosition(0);
  EXPECT_FLOAT_EQ(circuit->Length(), 400.0f);
}

TEST_F(WaypointCircuitTest, DistancesWrapOntoTheLoop) {
  const Vector3 waypoint0 = circuit->Waypoints()[0]->position();
  for (float dist : {0.0f, 400.0f, 800.0f}) ExpectNear(circuit->GetRoutePosition(dist), waypoint0);
  // The wrapped distance must not stay negative as a plain fmod would leave it: -100 becomes 300,
  // where waypoint 3 sits.
  ExpectNear(circuit->GetRoutePosition(-100.0f), circuit->Waypoints()[3]->position());
}

TEST_F(WaypointCircuitTest, EachWaypointSitsAtItsCumulativeDistance) {
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    ExpectNear(circuit->GetRoutePosition(circuit->distances[k]), circuit->Waypoints()[k]->position(), 0.0f);
  }
}

TEST_F(WaypointCircuitTest, RoutePointDirectionIsUnitAndAlongTheRoute) {
  // Halfway along the first side (0,0,0) -> (0,0,100) the spline heads forward, bending slightly.
  const RoutePoint point = circuit->GetRoutePoint(50.0f);
  EXPECT_NEAR(point.direction.magnitude(), 1.0f, 1e-4f);
  EXPECT_GT(point.direction.z, 0.9f);
  // Halfway between two points a Catmull-Rom spline weighs its four points by -1, 9, 9 and -1
  // sixteenths. The z values 0, 0, 100 and 100 give (900 - 100) / 16 = 50.
  EXPECT_NEAR(point.position.z, 50.0f, 1e-3f);
}

TEST_F(WaypointCircuitTest, CatmullRomPassesThroughTheInnerPoints) {
  // The points are unevenly spaced, so mixed-up weights cannot cancel out by symmetry.
  const Vector3 p0{-1, 0, 0}, p1{0, 0, 0}, p2{1, 2, 0}, p3{3, 3, 3};
  ExpectNear(WaypointCircuit::CatmullRom(p0, p1, p2, p3, 0.0f), p1, 0.0f);
  ExpectNear(WaypointCircuit::CatmullRom(p0, p1, p2, p3, 1.0f), p2, 0.0f);
}

TEST_F(WaypointCircuitTest, WaypointsAreTakenFromChildrenSortedByName) {
  engine::SceneObject& other = world.CreateObject("Other");
  // Created out of order, so that neither creation order nor child order can pass for sorting.
  for (const char* name : {"B", "C", "A"}) world.CreateObject(name, &other.transform());
  other.SetActive(false);
  auto& second = other.AddComponent<WaypointCircuit>();
  second.AddWaypointsFromChildren();
  ASSERT_EQ(second.Waypoints().size(), 3u);
  EXPECT_EQ(second.Waypoints()[0]->gameObject().name(), "A");
  EXPECT_EQ(second.Waypoints()[2]->gameObject().name(), "C");
  EXPECT_EQ(second.waypointList.circuit.get(), &second);
}

TEST_F(WaypointCircuitTest, MissingWaypointLeavesItsEntryAtZero) {
  engine::SceneObject& other = world.CreateObject("Other");
  other.SetActive(false);
  auto& broken = other.AddComponent<WaypointCircuit>();
  engine::SceneObject& a = world.CreateObject("A");
  a.transform().set_position({0, 0, 10});
  engine::SceneObject& b = world.CreateObject("B");
  b.transform().set_position({0, 0, 20});
  broken.waypointList.items = {a.transform(), nullptr, b.transform()};
  other.SetActive(true);
  // Three items give four entries. The legs from A to the gap and from the gap to B have no
  // length, so nothing has been added up by the time B is reached.
  ASSERT_EQ(broken.distances.size(), 4u);
  EXPECT_FLOAT_EQ(broken.distances[1], 0.0f);
  EXPECT_FLOAT_EQ(broken.distances[2], 0.0f);
}

TEST_F(WaypointCircuitTest, RouteWithTooFewWaypointsAnswersWithoutASpline) {
  engine::SceneObject& empty = world.CreateObject("Empty");
  auto& none = empty.AddComponent<WaypointCircuit>();
  ExpectNear(none.GetRoutePoint(12.0f).position, Vector3::zero(), 0.0f);

  engine::SceneObject& single = world.CreateObject("Single");
  engine::SceneObject& only = world.CreateObject("Only", &single.transform());
  only.transform().set_position({5, 0, 5});
  single.SetActive(false);
  auto& one = single.AddComponent<WaypointCircuit>();
  one.AddWaypointsFromChildren();
  single.SetActive(true);
  // A single waypoint makes a loop of length 0, onto which 30 m cannot be wrapped, so the waypoint
  // itself is the answer.
  ExpectNear(one.GetRoutePosition(30.0f), {5, 0, 5}, 0.0f);
}

}  // namespace
}  // namespace Kestrel::testing
