#pragma once
// A floating label over an AI racer: its place, name and distance to the player. It shows only
// while racing, for a racer ahead of the player within visibleDistance (by default only the one
// directly ahead in the standings). The race controller clones it, sets its target and calls
// Initialize, which parents the label to the racer.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/TextMesh.h"

namespace Kestrel {

class Statistics;

class RacerName : public engine::Behaviour {
 public:
  enum class DisplayMode { OnlyRankAhead = 0, AlwaysDisplay = 1 };

  DisplayMode displayMode = DisplayMode::OnlyRankAhead;
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::TextMesh> racerPosition;
  engine::Ref<engine::TextMesh> racerName;
  engine::Ref<engine::TextMesh> racerDistance;
  engine::Vector3 positionOffset{0, 1.5f, 0.5f};
  float visibleDistance = 30;

  void Initialize();
  void OnUpdate() override;

  // The target is behind the player (the player is ahead of it).
  bool IsPlayerAhead() const;
  float GetDistanceFromPlayer() const;
  bool visible() const { return visible_; }
  bool initialized = false;

 private:
  void Display();

  engine::Ref<Statistics> target_stats;
  engine::Ref<engine::SceneObject> player;
  bool visible_ = false;
};

}  // namespace Kestrel
