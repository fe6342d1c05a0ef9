/*
 * Converts speeds between metres per second, kilometres per hour and the chosen unit, and offers
 * the two per-world settings to scripts as statics. Reads hand out a typed enum value; writes go
 * through SetEnum, which reports whether the value was accepted.
 */
#include "engine/vehicle/VehicleSettings.h"

#include "engine/automation/StaticMembers.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
constexpr float kKmhPerMetrePerSecond = 3.6f;
constexpr float kMphPerMetrePerSecond = 2.237f;
}  // namespace

float VehicleSettings::FromMetresPerSecond(float metresPerSecond) const {
  return metresPerSecond *
         (speedUnit == VehicleSpeedUnit::MPH ? kMphPerMetrePerSecond : kKmhPerMetrePerSecond);
}

float VehicleSettings::ToMetresPerSecond(float speed) const {
  return speed / (speedUnit == VehicleSpeedUnit::MPH ? kMphPerMetrePerSecond : kKmhPerMetrePerSecond);
}

float VehicleSettings::FromKmh(float kmh) const {
  // In MPH mode 90 km/h becomes 90 / 3.6 = 25 m/s, then 25 * 2.237 = 55.9; in KMH mode it comes
  // back as 90.
  return FromMetresPerSecond(kmh / kKmhPerMetrePerSecond);
}

namespace {

template <class E>
Value EnumAsValue(E value) {
  return Value(EnumValue{detail::LookupEnum(typeid(E)), static_cast<std::int64_t>(value)});
}

// Accepts the value name ("Gyro") or an enum value of the same type.
template <class E>
bool SetEnum(E& target, const Value& value) {
  // The type check stops a value of the other enum with the same number, such as Gyro (1), from
  // being taken as MPH (1).
  if (const auto* e = value.get_if<EnumValue>(); e && e->type == detail::LookupEnum(typeid(E))) {
    target = static_cast<E>(e->value);
    return true;
  }
  if (auto text = value.AsString()) {
    if (auto parsed = Parse<E>(*text)) {
      target = *parsed;
      return true;
    }
  }
  // Neither form matched, so the target keeps its old value.
  return false;
}

}  // namespace

// Called by RegisterVehicle.
void RegisterVehicleSettingsStatics() {
  StaticMembers::Register(
      "VehicleSettings.mobileControllerMode",
      [](World& w) { return EnumAsValue(w.System<VehicleSettings>().mobileControllerMode); },
      [](World& w, const Value& v) { return SetEnum(w.System<VehicleSettings>().mobileControllerMode, v); });
  StaticMembers::Register(
      "VehicleSettings.speedUnit",
      [](World& w) { return EnumAsValue(w.System<VehicleSettings>().speedUnit); },
      [](World& w, const Value& v) { return SetEnum(w.System<VehicleSettings>().speedUnit, v); });
}

}  // namespace engine

BUSGAME_REFLECT_ENUM(engine::MobileControllerMode) {
  using M = engine::MobileControllerMode;
  e.Value(M::TouchScreen, "TouchScreen").Value(M::Gyro, "Gyro").Value(M::SteeringWheel, "SteeringWheel");
}

BUSGAME_REFLECT_ENUM(engine::VehicleSpeedUnit) {
  using U = engine::VehicleSpeedUnit;
  e.Value(U::KMH, "KMH").Value(U::MPH, "MPH");
}
