/*
 * Readies the whole vehicle package in one call: the libraries it builds on are registered first,
 * then its own types and settings statics.
 */
#include "engine/vehicle/VehicleRegistration.h"

#include "engine/audio/AudioRegistration.h"
#include "engine/automation/AutomationRegistration.h"
#include "engine/input/InputRegistration.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/reflect/RegisterTypes.h"
#include "engine/ui/UiRegistration.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleSettings.h"
#include "engine/vehicle/VehicleTouchControls.h"

namespace engine {

// Declared by hand because no header carries it, so the signature and namespace must match the
// definition or linking fails.
void RegisterVehicleSettingsStatics();  // VehicleSettings.cpp

void RegisterVehicle() {
  RegisterAudio();
  RegisterAutomation();
  RegisterInput();
  RegisterPhysics();
  RegisterUi();
  RegisterTypes<VehicleWheel, CarController, MobileControllerMode, VehicleSpeedUnit, VehicleTouchPad,
                VehicleTouchControls>();
  RegisterVehicleSettingsStatics();
}

}  // namespace engine
