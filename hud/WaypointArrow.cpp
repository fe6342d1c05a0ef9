/*
 * Finds the arrow and the racer's Statistics once at start, then each frame shows or hides the
 * arrow and eases its heading towards the current route node. The component sits on the racer and
 * not on the arrow, so it keeps updating while the arrow is inactive and can show it again.
 */
#include "hud/WaypointArrow.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"

namespace Kestrel {

namespace {

// The arrow is found among inactive objects too: it hides itself between races.
engine::SceneObject* FindArrow(engine::World& world) {
  if (engine::SceneObject* active = world.Find("WaypointArrow")) return active;
  std::function<engine::SceneObject*(engine::SceneObject&)> search =
      [&](engine::SceneObject& object) -> engine::SceneObject* {
    // An object is tested before its children, depth first, so the first match in scene order
    // wins.
    if (object.name() == "WaypointArrow") return &object;
    for (const auto& child : object.children())
      if (engine::SceneObject* found = search(*child)) return found;
    return nullptr;
  };
  for (const auto& scene : world.scenes())
    for (const auto& root : scene->roots())
      if (engine::SceneObject* found = search(*root)) return found;
  return nullptr;
}

}  // namespace

void WaypointArrow::OnStart() {
  _stats = GetComponent<Statistics>();
  if (engine::SceneObject* arrow = FindArrow(world())) waypointArrow = &arrow->transform();
}

void WaypointArrow::OnUpdate() {
  engine::Transform* arrow = waypointArrow.get();
  Statistics* stats = _stats.get();
  if (!arrow || !stats || stats->path.empty()) return;
  const RaceManager* race = RaceManager::instance.get();
  if (!show || !race || !race->raceStarted || race->raceCompleted) {
    arrow->gameObject().SetActive(false);
    return;
  }
  arrow->gameObject().SetActive(true);
  // Keeps the index inside the route: with 10 nodes, 10 wraps to 0 and -1 is raised to 0.
  const std::size_t node =
      static_cast<std::size_t>(std::max(stats->currentNodeNumber, 0)) % stats->path.size();
  engine::Transform& next = *stats->path[node];
  const engine::Vector3 direction = next.position() - arrow->position();
  // An arrow right on the node has no direction to look in, so it keeps its heading.
  if (direction.sqrMagnitude() < 1e-8f) return;
  // At rotateSpeed 2 and 0.02 s, t is 0.04; the clamp keeps a long frame from turning past the
  // node.
  const float t = engine::Mathf::Clamp01(world().time().deltaTime() * rotateSpeed);
  const engine::Quaternion blended =
      engine::Quaternion::Lerp(arrow->rotation(), engine::Quaternion::LookRotation(direction), t);
  // Pitch and roll are dropped, so a higher or lower node does not tilt the arrow.
  arrow->set_rotation(engine::Quaternion::Euler(0, blended.eulerAngles().y, 0));
}

}  // namespace Kestrel

BUSGAME_REFLECT(Kestrel::WaypointArrow) {
  using Kestrel::WaypointArrow;
  type.Base<engine::Behaviour>()
      .Field("rotateSpeed", &WaypointArrow::rotateSpeed)
      .Field("show", &WaypointArrow::show);
}
