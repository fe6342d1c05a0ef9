#pragma once
// The race route: a closed Catmull-Rom spline through designer-placed waypoints, queried by the
// distance travelled along it. Waypoint positions and cumulative distances are cached at creation
// so that the per-frame queries of every racer never touch a waypoint transform.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Kestrel {

class WaypointCircuit;

/// A point on the route and the unit direction of travel there.
struct RoutePoint {
  engine::Vector3 position;
  engine::Vector3 direction;
};

/// The ordered waypoints of a route.
struct WaypointList {
  engine::Ref<WaypointCircuit> circuit;
  std::vector<engine::Ref<engine::Transform>> items;
};

class WaypointCircuit : public engine::Behaviour {
 public:
  WaypointList waypointList;
  /// Cumulative distance at each cached point; one more entry than waypoints, the last being the
  /// length of the closed loop.
  std::vector<float> distances;
  bool showPath = true;
  float pathSmoothness = 100.0f;
  engine::Color pathColor = engine::Color::yellow();

  /// Route length in metres; picked up from the distance cache at the first query.
  float Length() const { return Length_; }
  const std::vector<engine::Ref<engine::Transform>>& Waypoints() const { return waypointList.items; }

  void OnCreate() override;

  /// Position at `dist` metres (wrapped onto the loop) and the direction towards 0.1 m further.
  RoutePoint GetRoutePoint(float dist);
  engine::Vector3 GetRoutePosition(float dist);
  /// Uniform Catmull-Rom between p1 (i = 0) and p2 (i = 1).
  static engine::Vector3 CatmullRom(const engine::Vector3& p0, const engine::Vector3& p1,
                                    const engine::Vector3& p2, const engine::Vector3& p3, float i);
  void CachePositionsAndDistances();
  /// Fills the waypoint list from the direct children, sorted by name.
  void AddWaypointsFromChildren();

 private:
  int numPoints = 0;
  std::vector<engine::Vector3> points;
  float Length_ = 0.0f;
  int p0n = 0;
  int p1n = 0;
  int p2n = 0;
  int p3n = 0;
  float i = 0.0f;
  engine::Vector3 P0;
  engine::Vector3 P1;
  engine::Vector3 P2;
  engine::Vector3 P3;
};

}  // namespace Kestrel
