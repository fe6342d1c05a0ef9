#include "replay/GhostVehicle.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "race/ProgressTracker.h"
#include "race/Statistics.h"

namespace Kestrel {

void GhostVehicle::StartGhost() {
  record = false;
  play = true;
  // The ghost has no laps and no rank: it must not appear in the rank table or the standings.
  for (Statistics* statistics : gameObject().GetComponentsInChildren<Statistics>())
    world().Destroy(*statistics);
  for (ProgressTracker* tracker : gameObject().GetComponentsInChildren<ProgressTracker>())
    world().Destroy(*tracker);
  for (engine::AudioSource* source : gameObject().GetComponentsInChildren<engine::AudioSource>())
    source->mute = true;
}

}  // namespace Kestrel

BUSGAME_REFLECT_RECORD(Kestrel::VehicleState) {
  using Kestrel::VehicleState;
  type.Field("Position", &VehicleState::Position)
      .Field("Rotation", &VehicleState::Rotation)
      .Field("Velocity", &VehicleState::Velocity)
      .Field("AngularVelocity", &VehicleState::AngularVelocity)
      .Field("Throttle", &VehicleState::Throttle)
      .Field("Brake", &VehicleState::Brake)
      .Field("Handbrake", &VehicleState::Handbrake)
      .Field("Steer", &VehicleState::Steer);
}

BUSGAME_REFLECT(Kestrel::GhostVehicle) {
  using Kestrel::GhostVehicle;
  type.Base<engine::Behaviour>()
      .Field("vehicleState", &GhostVehicle::vehicleState)
      .Field("vehicleStateCache", &GhostVehicle::vehicleStateCache)
      .Field("record", &GhostVehicle::record)
      .Field("play", &GhostVehicle::play)
      .Operation("CacheValues", &GhostVehicle::CacheValues)
      .Operation("UseCachedValues", &GhostVehicle::UseCachedValues)
      .Operation("ClearValues", &GhostVehicle::ClearValues)
      .Operation("StartGhost", &GhostVehicle::StartGhost);
}
