#pragma once
// The AI drivers' slow wander and throttle waver use the engine's gradient noise (values about
// 0..1, smooth in both coordinates); this name keeps their call sites short.
#include "engine/math/Mathf.h"

namespace Kestrel {

inline float PerlinNoise(float x, float y) { return engine::Mathf::PerlinNoise(x, y); }

}  // namespace Kestrel
