#pragma once
// The arithmetic of the kit car's drivetrain, apart from the physics so that it can be checked on
// its own: the gear table and shifting, the torque curve, the speed-dependent steering lock,
// suspension travel and speed units. Every function is safe on a designer's zeroes: a gear table
// always has at least two entries, and a top speed or suspension distance of 0 never divides.
#include <vector>

#include "engine/math/Vector2.h"

namespace Kestrel::drivetrain {

constexpr float kMphPerMetrePerSecond = 2.237f;
constexpr float kKphPerMetrePerSecond = 3.6f;

/// Upshift speed of each gear: entry i = topSpeed x i / gears, the last one 60 above the top speed
/// so that the top gear is never left at full speed. Fewer than two gears still give two entries
/// (neutral and one gear), so every shift stays inside the table.
std::vector<float> GearSpeeds(int numberOfGears, float topSpeed);

/// One frame of the gearbox: up when the speed reaches the current gear's upshift speed while the
/// wheels turn forwards, then down when it falls below the previous gear's. Gears stay in
/// 1..table size - 1.
int ShiftGear(int currentGear, float speed, bool wheelsTurnForwards, const std::vector<float>& gearSpeeds);

/// Where the speed lies within the current gear's band, 0 at its bottom and 1 at its upshift
/// speed (clamped); 0 for an empty band.
float GearShare(int currentGear, float speed, const std::vector<float>& gearSpeeds);

/// The torque curve: share of the engine torque at a point of the gear's band, by straight lines
/// between (share, factor) points sorted by share; flat 1 without points, held beyond the ends.
float TorqueFactor(const std::vector<engine::Vector2>& curve, float share);

/// The steering lock at a speed: full lock at a standstill, half at twice the top speed.
float SteerLock(float maxSteerAngle, float speed, float topSpeed);

/// Suspension travel of a grounded wheel, 0 fully compressed .. 1 fully extended, from the contact
/// depth below the mount; a wheel without suspension travel counts as fully compressed.
float WheelTravel(float contactDepth, float radius, float suspensionDistance);

/// Metres per second in the unit of a controller (MPH when `mph`, else KPH).
float ToUnit(float metresPerSecond, bool mph);
/// The displayed speed: rounded to a whole number, exact halves to the even neighbour.
float RoundSpeed(float speed);

}  // namespace Kestrel::drivetrain
