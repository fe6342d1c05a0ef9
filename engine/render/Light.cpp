#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

void Light::OnEnable() { world().System<Renderer>().Register(*this); }
void Light::OnDisable() { world().System<Renderer>().Unregister(*this); }

}  // namespace engine
