#pragma once
// Inverse kinematics for a limb of two bones (upper arm and forearm, thigh and shin): turns the
// upper and lower bones so that the end bone (hand, foot) reaches a target, bending the middle
// joint (elbow, knee) towards a hint direction. The solution is exact (law of cosines), so a
// reachable target is met to rounding; a target out of reach gets the limb stretched towards it.
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace engine {

// `weight` 0..1 blends from the limb's current pose (0) to the target (1). `hint` is a world
// direction: the middle joint bends to the side of the reach line it points to. Bones keep their
// lengths (only rotations change). Returns the distance left between the end bone and the target.
float SolveLimb(Transform& upper, Transform& lower, const Transform& end, const Vector3& target,
                const Vector3& hint, float weight = 1.0f);

}  // namespace engine
