#pragma once
// A light. The renderer lights the scene with the brightest active directional light (the sun,
// which alone casts shadows) and as many point lights as the quality's pixel light count allows.
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
 public:
  LightType type = LightType::Directional;
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;  // point lights fade to nothing at this distance
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 0.75f;
  float shadowBias = 0.05f;
  int cullingMask = -1;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
