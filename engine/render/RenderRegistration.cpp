/*
 * Passes the rendering components, their enums and the environment type to RegisterTypes in one
 * call. A further type of this module has to be added to the list by hand to be registered here.
 */
#include "engine/render/RenderRegistration.h"

#include "engine/reflect/RegisterTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderable.h"
#include "engine/render/TextAnchor.h"
#include "engine/render/TextMesh.h"

namespace engine {

void RegisterRender() {
  RegisterTypes<CameraClearFlags, Camera, Renderable, TextAnchor, TextAlignment, TextMesh, MeshFilter,
                Environment, RenderSettings, MeshRenderer, ParticleSimulationSpace, ParticleSystem, LightType,
                LightShadows, Light>();
}

}  // namespace engine
