#pragma once
// A scene's sky, ambient light and fog, handed to the renderer while the component is active, so
// that each scene file carries its own look. The last one enabled wins.
#include "engine/core/Behaviour.h"
#include "engine/render/Environment.h"

namespace engine {

class RenderSettings : public Behaviour {
 public:
  Environment environment;

  // Pushes the fields to the renderer now (they are also pushed every frame while enabled).
  void Apply();

  void OnEnable() override;
  void OnLateUpdate() override;
};

}  // namespace engine
