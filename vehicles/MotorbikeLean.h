#pragma once
// The arithmetic of the kit motorbike apart from the physics, so that it can be checked on its own:
// the visual lean from the yaw rate, the wheelie and stoppie limits on the body's pitch and the
// speed-dependent steering lock. Safe on a designer's zeroes.

namespace Kestrel::motorbike {

/// The lean the chassis heads for: degrees per rad/s of yaw rate, towards the inside of the bend.
/// Riding forwards a right turn (positive yaw rate) leans right, a negative angle about z;
/// backwards the bend's inside swaps sides.
float LeanTarget(float yawRate, float forwardSpeed, float leanAmount);

/// One step of the lean: eases towards the target by `dt` x `damping` and stays within
/// +-`maxLean` (a negative limit counts as its size).
float StepLean(float lean, float target, float dt, float damping, float maxLean);

/// The pitch rate (rad/s about the body's x axis, positive noses down) the body may keep at a
/// pitch (degrees, -180..180, negative nose up): past the wheelie limit it may not rise further,
/// past the stoppie limit it may not tip further; turning back is always allowed.
float LimitPitchRate(float pitch, float pitchRate, float maxWheelie, float maxStoppie);

/// The steering lock at a speed: full lock at a standstill, half at three times the top speed;
/// a top speed of 0 or less gives the half lock instead of dividing by it.
float SteerLock(float maxSteerAngle, float speed, float topSpeed);

}  // namespace Kestrel::motorbike
