/*
 * Runs the registrations of the kit, the front end and the engine libraries first, then adds the
 * bus levels' own component and record types to the engine's registry.
 */
#include "bus/BusRegistration.h"

#include "bus/BusStation.h"
#include "bus/GameManager.h"
#include "bus/PickPassengers.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/reflect/RegisterTypes.h"
#include "engine/ui/UiRegistration.h"
#include "engine/vehicle/VehicleRegistration.h"
#include "frontend/FrontendRegistration.h"
#include "race/KitRegistration.h"

void RegisterBus() {
  Kestrel::RegisterKit();
  RegisterFrontend();
  engine::RegisterPhysics();
  engine::RegisterUi();
  engine::RegisterVehicle();
  engine::RegisterTypes<Levels, GameManager, BusStation, Passenger, PickPassengers>();
}
