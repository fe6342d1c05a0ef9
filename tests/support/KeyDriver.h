#pragma once
// A test-only driver that plays a level as a person at the keyboard does: it watches the road
// ahead (the route's nodes, the line a player reads off the tarmac) and its own speed, and only
// presses keys: W to drive, S to brake (or back up when stuck), A and D to steer. It never
// touches the vehicle's inputs, so everything between the keys and the wheels is tested.
//
// A scenario puts one in the active scene with the route's path:
//   set static:KeyDriver.route /RaceManager/Route
// and it drives the racer tagged "Player" until the scene is left.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector3.h"

namespace busgame_test {

class KeyDriver : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> route;  // the route's nodes are its children, in driving order
  float cruiseKmh = 65.0f;               // on the straight
  float cornerKmh = 26.0f;               // through the tightest bends
  float steerDeadband = 2.0f;            // degrees either side of the aim it leaves the wheel alone

  int keyPresses() const { return keyPresses_; }
  float measuredKmh() const { return kmh_; }
  int nodeIndex() const { return index_; }

  void OnUpdate() override;

 private:
  void Press(engine::KeyCode key, bool down);
  void ReadRoute();
  int NearestNode(const engine::Vector3& position) const;
  // The node at least `metres` along the road from node `from`.
  int NodeAhead(int from, float metres) const;
  // How much the road turns, in degrees, over the next `metres` from node `from`.
  float BendAhead(int from, float metres) const;

  std::vector<engine::Vector3> nodes_;
  std::vector<bool> held_ = std::vector<bool>(4, false);  // W (first), S, A, D
  engine::Vector3 lastPosition_;
  bool hasLast_ = false;
  int index_ = -1;
  float kmh_ = 0.0f;
  float stuckSeconds_ = 0.0f;
  float reverseSeconds_ = 0.0f;
  int keyPresses_ = 0;
};

// The automation static that puts a driver on a road ("KeyDriver.route").
void RegisterKeyDriverStatics();

}  // namespace busgame_test
