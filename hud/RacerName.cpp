/*
 * Drives a label that rides on a racer and shows its rank, name and distance from the player.
 * Initialize places and attaches the label and looks up the player and the racer's statistics,
 * which the per-frame update needs before it can show anything useful.
 */
#include "hud/RacerName.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"

namespace Kestrel {

// The target must be set before this is called.
void RacerName::Initialize() {
  engine::Transform& racer = *target;
  engine::Transform& own = transform();
  // Local position of the racer plus the offset: its world position for a racer at the root.
  own.set_position(racer.localPosition() + positionOffset);
  // Only the yaw comes from the racer; the label keeps its own pitch and roll.
  const engine::Vector3 euler = own.eulerAngles();
  own.set_eulerAngles({euler.x, racer.eulerAngles().y, euler.z});
  own.SetParent(&racer);
  target_stats = racer.GetComponent<Statistics>();
  player = world().FindWithTag("Player");
  initialized = true;
}

// Judged in the player's own frame: a racer directly behind has a negative local z, so the player
// is ahead; one exactly level (z 0) does not count.
bool RacerName::IsPlayerAhead() const {
  const engine::Vector3 local = player->transform().InverseTransformPoint(target->position());
  return local.z < 0;
}

// Measured from the label, so positionOffset is part of the distance.
float RacerName::GetDistanceFromPlayer() const {
  return engine::Vector3::Distance(transform().position(), player->transform().position());
}

void RacerName::OnUpdate() {
  if (!player || !target) return;
  bool show = GetDistanceFromPlayer() <= visibleDistance && !IsPlayerAhead();
  if (show && displayMode == DisplayMode::OnlyRankAhead) {
    const Statistics* own = player->GetComponent<Statistics>();
    // A player ranked 3 sees the label of rank 2, since 3 == 2 + 1; missing statistics on either
    // side hide it.
    show = own && target_stats && own->rank == target_stats->rank + 1;
  }
  // Leaves out the race state, so it can be true in a paused race while the children are off.
  visible_ = show;
  if (show) Display();
  const RaceManager* race = RaceManager::instance.get();
  const bool racing = race && race->_raceState == RaceManager::RaceState::Racing;
  for (const auto& child : gameObject().children()) child->SetActive(racing && show);
}

void RacerName::Display() {
  if (!target_stats) return;
  if (racerPosition) racerPosition->text = std::to_string(target_stats->rank);
  if (racerName) racerName->text = target_stats->racerDetails.racerName;
  // The fraction is dropped: 29.6 units reads 29M.
  if (racerDistance)
    racerDistance->text = std::to_string(static_cast<int>(std::trunc(GetDistanceFromPlayer()))) + "M";
}

}  // namespace Kestrel

BUSGAME_REFLECT_ENUM(Kestrel::RacerName::DisplayMode) {
  using M = Kestrel::RacerName::DisplayMode;
  e.Value(M::OnlyRankAhead, "OnlyRankAhead").Value(M::AlwaysDisplay, "AlwaysDisplay");
}

BUSGAME_REFLECT(Kestrel::RacerName) {
  using Kestrel::RacerName;
  type.Base<engine::Behaviour>()
      .Field("displayMode", &RacerName::displayMode)
      .Field("target", &RacerName::target)
      .Field("racerPosition", &RacerName::racerPosition)
      .Field("racerName", &RacerName::racerName)
      .Field("racerDistance", &RacerName::racerDistance)
      .Field("positionOffset", &RacerName::positionOffset)
      .Field("visibleDistance", &RacerName::visibleDistance)
      .Property("visible", &RacerName::visible)
      .Operation("Initialize", &RacerName::Initialize);
}
