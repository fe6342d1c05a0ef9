#pragma once
// A bus stop: a random number of waiting passengers and a pickup trigger, served once.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Collider;
}

class BusStation : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> passengers;
  std::vector<engine::Ref<engine::SceneObject>> passengersList;
  int numOfPassengers = 0;
  engine::Ref<engine::Collider> pickupCollider;

  // Draws 2 .. list length - 1 waiting figures (2 with a list of 2) and shows them.
  void OnCreate() override;
  // The bus has stopped here: the figures and the trigger go.
  void PickPassengers();

  bool served() const { return served_; }

 private:
  bool served_ = false;
};

class Passenger : public engine::Behaviour {
 public:
  engine::Ref<engine::Collider> passengerCollider;

  void PickupPassenger();
};
