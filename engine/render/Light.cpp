/*
 * Keeps the Renderer's set of lights in step with the enabled state of each Light, and describes
 * the component to reflection. Registration passes the object itself, so later changes to its
 * fields need no new registration.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"

namespace engine {

void Light::OnEnable() {
  world().System<Renderer>().Register(*this);
}
// Must mirror OnEnable, or the renderer would go on holding a light that is switched off.
void Light::OnDisable() {
  world().System<Renderer>().Unregister(*this);
}

}  // namespace engine

// The strings are the names reflection knows the values by, independent of the enumerators' order.
BUSGAME_REFLECT_ENUM(engine::LightType) {
  e.Value(engine::LightType::Directional, "Directional").Value(engine::LightType::Point, "Point");
}
BUSGAME_REFLECT_ENUM(engine::LightShadows) {
  e.Value(engine::LightShadows::None, "None")
      .Value(engine::LightShadows::Hard, "Hard")
      .Value(engine::LightShadows::Soft, "Soft");
}
BUSGAME_REFLECT(engine::Light) {
  using engine::Light;
  type.Base<engine::Behaviour>()
      .Field("lightType", &Light::type)  // "type" names the component in scene files
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength)
      .Field("shadowBias", &Light::shadowBias)
      .Field("cullingMask", &Light::cullingMask);
}
