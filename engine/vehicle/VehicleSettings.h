#pragma once
// The vehicle package's global settings, one set per world: how a touch screen drives (on-screen
// buttons, tilting the device, or a draggable steering wheel) and the unit speeds are shown in.
// Desktop players always drive with keyboard and game controller, whatever the mobile mode.
#include <string_view>

#include "engine/core/WorldSystem.h"

namespace engine {

class World;

enum class MobileControllerMode { TouchScreen = 0, Gyro = 1, SteeringWheel = 2 };
enum class VehicleSpeedUnit { KMH = 0, MPH = 1 };

class VehicleSettings : public WorldSystem {
 public:
  explicit VehicleSettings(World&) {}

  MobileControllerMode mobileControllerMode = MobileControllerMode::TouchScreen;
  VehicleSpeedUnit speedUnit = VehicleSpeedUnit::KMH;

  // Metres per second to the speed unit: x3.6 for KMH, x2.237 for MPH.
  float FromMetresPerSecond(float metresPerSecond) const;
  float ToMetresPerSecond(float speed) const;
  // Kilometres per hour (how designers tune the package) to the speed unit.
  float FromKmh(float kmh) const;
  // "KMH" or "MPH".
  std::string_view unitName() const { return speedUnit == VehicleSpeedUnit::MPH ? "MPH" : "KMH"; }
};

}  // namespace engine
