#pragma once
// Two-dimensional gradient (Perlin) noise with values about 0..1, smooth in both coordinates:
// the AI drivers' slow wander and throttle waver.
namespace Kestrel {

float PerlinNoise(float x, float y);

}  // namespace Kestrel
