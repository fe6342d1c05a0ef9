/*
 * Turns a distance along the loop into a position and heading. CachePositionsAndDistances fills
 * points and distances; GetRoutePosition searches them for the segment holding the distance and
 * blends its ends with CatmullRom. GetRoutePoint asks twice, slightly apart, to get a direction.
 * Indices and blend factor live in members, so a new query overwrites those of the last.
 */
#include "race/WaypointCircuit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"

namespace Kestrel {

using engine::Vector3;

void WaypointCircuit::OnCreate() {
  if (Waypoints().size() > 1) CachePositionsAndDistances();
  numPoints = static_cast<int>(Waypoints().size());
}

void WaypointCircuit::CachePositionsAndDistances() {
  const auto& items = Waypoints();
  const std::size_t n = items.size();
  // The extra entry repeats the first waypoint to close the loop: four waypoints at the corners of
  // a 10 m square give distances 0, 10, 20, 30 and 40.
  points.assign(n + 1, Vector3::zero());
  distances.assign(n + 1, 0.0f);
  if (n == 0) return;
  float accumulated = 0.0f;
  for (std::size_t k = 0; k <= n; ++k) {
    engine::Transform* a = items[k % n].get();
    engine::Transform* b = items[(k + 1) % n].get();
    // A missing waypoint leaves its entry at zero rather than breaking the whole route.
    if (!a || !b) continue;
    points[k] = a->position();
    distances[k] = accumulated;
    accumulated += (a->position() - b->position()).magnitude();
  }
}

Vector3 WaypointCircuit::GetRoutePosition(float dist) {
  if (Length_ == 0.0f && !distances.empty()) Length_ = distances.back();
  const int n = numPoints;
  // A route of one waypoint (or none) has no spline: everything sits on that waypoint.
  if (n <= 1 || Length_ <= 0.0f || points.size() < static_cast<std::size_t>(n) + 1) {
    if (n >= 1 && Waypoints()[0]) return Waypoints()[0]->position();
    return Vector3::zero();
  }

  const float d = engine::Mathf::Repeat(dist, Length_);
  // The first waypoint at or past the distance; the distances only grow along the route.
  const auto first = std::lower_bound(distances.begin(), distances.begin() + n, d);
  // Entry n is outside the search, so a distance on the closing segment gives point = n. In the 10
  // m square, 25 gives point 3 and i = 0.5, while 35 gives point 4. At 0 the point is 0 and i is
  // 1, the end of the closing segment.
  const int point = static_cast<int>(first - distances.begin());

  p1n = (point - 1 + n) % n;
  p2n = point;
  i = engine::Mathf::InverseLerp(distances[p1n], distances[p2n], d);
  p0n = (point - 2 + n) % n;
  p3n = (point + 1) % n;
  // Wrapped only after i is known: for 35 the segment has to end at distances[4] = 40, yet its
  // position is that of waypoint 0.
  p2n = point % n;

  P0 = points[p0n];
  P1 = points[p1n];
  P2 = points[p2n];
  P3 = points[p3n];
  return CatmullRom(P0, P1, P2, P3, i);
}

RoutePoint WaypointCircuit::GetRoutePoint(float dist) {
  const Vector3 position = GetRoutePosition(dist);
  const Vector3 ahead = GetRoutePosition(dist + 0.1f);
  return {position, Vector3::Normalize(ahead - position)};
}

Vector3 WaypointCircuit::CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                    const Vector3& p3, float i) {
  // The outer points p0 and p3 only shape the bend. Halfway the sum is (9 * (p1 + p2) - p0 - p3) /
  // 16, so evenly spaced values 0, 10, 20, 30 give 15.
  return 0.5f * (2.0f * p1 + (p2 - p0) * i + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * (i * i) +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * (i * i * i));
}

void WaypointCircuit::AddWaypointsFromChildren() {
  std::vector<engine::Transform*> children;
  for (const auto& child : gameObject().children()) children.push_back(&child->transform());
  // Names are ordered as text, so "P10" comes before "P2"; equal names keep their child order.
  std::stable_sort(children.begin(), children.end(), [](engine::Transform* a, engine::Transform* b) {
    return a->gameObject().name() < b->gameObject().name();
  });
  waypointList.circuit = this;
  waypointList.items.clear();
  for (engine::Transform* child : children) waypointList.items.emplace_back(child);
}

}  // namespace Kestrel

BUSGAME_REFLECT_RECORD(Kestrel::WaypointList) {
  using Kestrel::WaypointList;
  type.Field("circuit", &WaypointList::circuit).Field("items", &WaypointList::items);
}

BUSGAME_REFLECT(Kestrel::WaypointCircuit) {
  using Kestrel::WaypointCircuit;
  type.Base<engine::Behaviour>()
      .Field("waypointList", &WaypointCircuit::waypointList)
      .Field("distances", &WaypointCircuit::distances)
      .Field("showPath", &WaypointCircuit::showPath)
      .Field("pathSmoothness", &WaypointCircuit::pathSmoothness)
      .Field("pathColor", &WaypointCircuit::pathColor)
      .Property("Length", &WaypointCircuit::Length)
      .Operation("CachePositionsAndDistances", &WaypointCircuit::CachePositionsAndDistances)
      .Operation("AddWaypointsFromChildren", &WaypointCircuit::AddWaypointsFromChildren);
}
