/*
 * Turns a tyre's slip into grip and registers the curve and the suspension spring for reflection
 * by field name. Slip counts by size alone, so the wheel applies the result as a limit in both
 * directions.
 */
#include "engine/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Reflect.h"

namespace engine {

float WheelFrictionCurve::Evaluate(float slip) const {
  const float s = std::abs(slip);
  // Without a positive peak slip there is no rising part to divide by, so grip is flat, even at
  // zero slip.
  if (extremumSlip <= 0.0f) return asymptoteValue;
  if (s <= extremumSlip) {
    // Steepest at zero slip and flat at the peak, so grip builds at once and tops out smoothly.
    const float t = s / extremumSlip;
    return extremumValue * t * (2.0f - t);
  }
  // The second test keeps the divisor below positive; such a curve drops straight from peak to
  // asymptote.
  if (s >= asymptoteSlip || asymptoteSlip <= extremumSlip) return asymptoteValue;
  const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
  // Smoothstep has zero slope at both ends, so the fall joins without a kink: by default, slip 0.6
  // gives t 0.5 and grip 0.75.
  const float smooth = t * t * (3.0f - 2.0f * t);
  return extremumValue + (asymptoteValue - extremumValue) * smooth;
}

}  // namespace engine

BUSGAME_REFLECT_RECORD(engine::WheelFrictionCurve) {
  using engine::WheelFrictionCurve;
  type.Field("extremumSlip", &WheelFrictionCurve::extremumSlip)
      .Field("extremumValue", &WheelFrictionCurve::extremumValue)
      .Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
      .Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
      .Field("stiffness", &WheelFrictionCurve::stiffness);
}
BUSGAME_REFLECT_RECORD(engine::JointSpring) {
  using engine::JointSpring;
  type.Field("spring", &JointSpring::spring)
      .Field("damper", &JointSpring::damper)
      .Field("targetPosition", &JointSpring::targetPosition);
}
