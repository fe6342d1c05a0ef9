/*
 * Shows a drawn number of waiting figures when a station is created, and hides them together with
 * the pickup trigger once a bus has stopped. The trigger code on the bus checks served() before
 * calling PickPassengers, then adds numOfPassengers to its own count.
 */
#include "bus/BusStation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"

namespace {
constexpr int kFewestPassengers = 2;
}  // namespace

void BusStation::OnCreate() {
  const int listed = static_cast<int>(passengersList.size());
  if (listed < kFewestPassengers) {
    // A station with fewer figures than a draw needs offers the ones it has.
    engine::Log::Error("{}: 'passengersList' holds {} figure(s), at least {} are needed", Describe(), listed,
                       kFewestPassengers);
    numOfPassengers = listed;
  } else {
    // The upper bound is exclusive: a list of 5 draws 2, 3 or 4. With a list of 2 the max() widens
    // the range to [2, 3), which leaves just 2.
    numOfPassengers = world().random().Range(kFewestPassengers, std::max(kFewestPassengers + 1, listed));
  }
  for (int i = 0; i < numOfPassengers; ++i)
    if (engine::SceneObject* figure = passengersList[static_cast<std::size_t>(i)].get())
      figure->SetActive(true);
}

// Leaves numOfPassengers untouched, because the bus reads it after this call.
void BusStation::PickPassengers() {
  served_ = true;
  if (engine::SceneObject* group = passengers.get()) group->SetActive(false);
  if (engine::Collider* trigger = pickupCollider.get()) {
    trigger->set_enabled(false);
    trigger->gameObject().SetActive(false);
  }
}

void Passenger::PickupPassenger() {
  if (engine::Collider* collider = passengerCollider.get()) collider->set_enabled(false);
  gameObject().SetActive(false);
}

BUSGAME_REFLECT(BusStation) {
  type.Base<engine::Behaviour>()
      .Field("passengers", &BusStation::passengers)
      .Field("passengersList", &BusStation::passengersList)
      .Field("numOfPassengers", &BusStation::numOfPassengers)
      .Field("pickupCollider", &BusStation::pickupCollider)
      .Property("served", &BusStation::served)
      .Operation("PickPassengers", &BusStation::PickPassengers);
}

BUSGAME_REFLECT(Passenger) {
  type.Base<engine::Behaviour>()
      .Field("passengerCollider", &Passenger::passengerCollider)
      .Operation("PickupPassenger", &Passenger::PickupPassenger);
}
