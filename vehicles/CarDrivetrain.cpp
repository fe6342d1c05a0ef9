/*
 * Pure functions that turn speeds, gear tables and tuning values into the numbers a car is driven
 * with; they share no state. GearSpeeds builds the table that ShiftGear and GearShare index with
 * the gear, where gear g covers the band from entry g-1 to entry g. The share from GearShare is
 * meant as the input of TorqueFactor.
 */
#include "vehicles/CarDrivetrain.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Kestrel::drivetrain {

std::vector<float> GearSpeeds(int numberOfGears, float topSpeed) {
  const int gears = std::max(numberOfGears, 2);
  std::vector<float> speeds(static_cast<std::size_t>(gears));
  // Six gears and a top speed of 150 give 0, 25, 50, 75, 100 and, once the last entry is replaced,
  // 210.
  for (int i = 0; i < gears; ++i) speeds[i] = topSpeed * static_cast<float>(i) / static_cast<float>(gears);
  speeds.back() = topSpeed + 60.0f;
  return speeds;
}

int ShiftGear(int currentGear, float speed, bool wheelsTurnForwards, const std::vector<float>& gearSpeeds) {
  const int last = static_cast<int>(gearSpeeds.size()) - 1;
  if (last < 1) return 1;
  int gear = std::clamp(currentGear, 1, last);
  // One step up at most per call: at 60 in gear 1 of that table the result is 2, and the next call
  // gives 3.
  if (speed >= gearSpeeds[gear] && wheelsTurnForwards && gear < last) ++gear;
  if (speed < gearSpeeds[gear - 1] && gear > 1) --gear;
  return gear;
}

float GearShare(int currentGear, float speed, const std::vector<float>& gearSpeeds) {
  const int last = static_cast<int>(gearSpeeds.size()) - 1;
  if (last < 1) return 0.0f;
  const int gear = std::clamp(currentGear, 1, last);
  const float low = gearSpeeds[gear - 1];
  const float band = gearSpeeds[gear] - low;
  return band > 0.0f ? engine::Mathf::Clamp01((speed - low) / band) : 0.0f;
}

float TorqueFactor(const std::vector<engine::Vector2>& curve, float share) {
  if (curve.empty()) return 1.0f;
  if (share <= curve.front().x) return curve.front().y;
  for (std::size_t i = 1; i < curve.size(); ++i) {
    const engine::Vector2& a = curve[i - 1];
    const engine::Vector2& b = curve[i];
    if (share <= b.x) {
      const float span = b.x - a.x;
      // Between (0, 0.5) and (1, 1) a share of 0.4 gives 0.7.
      return span > 0.0f ? a.y + (b.y - a.y) * (share - a.x) / span : b.y;
    }
  }
  return curve.back().y;
}

float SteerLock(float maxSteerAngle, float speed, float topSpeed) {
  const float t = topSpeed > 0.0f ? speed / (2.0f * topSpeed) : 1.0f;
  return engine::Mathf::Lerp(maxSteerAngle, maxSteerAngle * 0.5f, t);
}

float WheelTravel(float contactDepth, float radius, float suspensionDistance) {
  if (suspensionDistance <= 0.0f) return 0.0f;
  return (contactDepth - radius) / suspensionDistance;
}

float ToUnit(float metresPerSecond, bool mph) {
  return metresPerSecond * (mph ? kMphPerMetrePerSecond : kKphPerMetrePerSecond);
}

float RoundSpeed(float speed) {
  return static_cast<float>(std::nearbyint(static_cast<double>(speed)));
}

}  // namespace Kestrel::drivetrain
