/*
 * Registers the engine's physics and render types, then the city's own, in one call; a new city
 * component or record type belongs in the list at the end.
 */
#include "city/CityRegistration.h"

#include "city/BusBodyBuilder.h"
#include "city/CameraViewport.h"
#include "city/GroundBuilder.h"
#include "city/RoadBuilder.h"
#include "city/SceneryBatch.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/reflect/RegisterTypes.h"
#include "engine/render/RenderRegistration.h"

void RegisterCity() {
  engine::RegisterPhysics();
  engine::RegisterRender();
  engine::RegisterTypes<RoadBuilder, GroundBuilder, SceneryPiece, SceneryBatch, BusBodyBuilder,
                        CameraViewport>();
}
