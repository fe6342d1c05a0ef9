/*
 * Registers the game's types by calling the bus, city, frontend and ads registrations in turn.
 */
#include "app/GameRegistration.h"

#include "ads/AdsRegistration.h"
#include "bus/BusRegistration.h"
#include "city/CityRegistration.h"
#include "frontend/FrontendRegistration.h"

namespace busgame {

void RegisterGame() {
  RegisterBus();
  RegisterCity();
  RegisterFrontend();
  RegisterAds();
}

}  // namespace busgame
