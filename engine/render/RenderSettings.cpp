#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"

namespace engine {

void RenderSettings::Apply() {
  world().System<Renderer>().environment() = environment;
}
void RenderSettings::OnEnable() {
  Apply();
}
// Cheap, and lets scripts and the automation runner change the fog or sky while it runs.
void RenderSettings::OnLateUpdate() {
  Apply();
}

}  // namespace engine

BUSGAME_REFLECT(engine::RenderSettings) {
  type.Base<engine::Behaviour>().Field("environment", &engine::RenderSettings::environment);
}
