#pragma once
// The look of the open air: sky gradient, ambient light and distance fog, shared by every camera.
#include "engine/math/Color.h"

namespace engine {

struct Environment {
  Color skyZenith{0.30f, 0.56f, 0.92f, 1.0f};
  Color skyHorizon{0.78f, 0.88f, 0.98f, 1.0f};
  Color groundColor{0.66f, 0.74f, 0.80f, 1.0f};  // below the horizon on the sky dome
  // Hemisphere ambient: surfaces facing up get the sky tint, facing down the ground bounce.
  Color ambientSky{0.46f, 0.52f, 0.62f, 1.0f};
  Color ambientGround{0.36f, 0.33f, 0.30f, 1.0f};
  float ambientIntensity = 1.0f;
  bool fog = true;
  Color fogColor{0.78f, 0.88f, 0.98f, 1.0f};
  float fogDensity = 0.0065f;  // exponential squared
  float fogStart = 15.0f;      // metres of clear air before the fog begins
  bool sunDisc = true;
};

}  // namespace engine
