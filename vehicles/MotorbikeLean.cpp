/*
 * Stateless formulas for the motorbike's lean, pitch limits and steering lock; the caller keeps
 * the lean between steps.
 */
#include "vehicles/MotorbikeLean.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Kestrel::motorbike {

float LeanTarget(float yawRate, float forwardSpeed, float leanAmount) {
  const float target = yawRate * leanAmount;
  return forwardSpeed > 0.0f ? -target : target;
}

float StepLean(float lean, float target, float dt, float damping, float maxLean) {
  const float limit = std::fabs(maxLean);
  // From 0 towards -20 with dt 0.02 and damping 5, the step covers a tenth of the way: -2.
  return engine::Mathf::Clamp(engine::Mathf::Lerp(lean, target, dt * damping), -limit, limit);
}

float LimitPitchRate(float pitch, float pitchRate, float maxWheelie, float maxStoppie) {
  if (pitch <= -std::fabs(maxWheelie) && pitchRate < 0.0f) return 0.0f;
  if (pitch >= std::fabs(maxStoppie) && pitchRate > 0.0f) return 0.0f;
  return pitchRate;
}

float SteerLock(float maxSteerAngle, float speed, float topSpeed) {
  // With a lock of 40 and a top speed of 100, a speed of 150 gives t = 0.5 and a lock of 30.
  const float t = topSpeed > 0.0f ? speed / (topSpeed * 3.0f) : 1.0f;
  return engine::Mathf::Lerp(maxSteerAngle, maxSteerAngle * 0.5f, t);
}

}  // namespace Kestrel::motorbike
