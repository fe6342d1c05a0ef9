/*
 * Registers the container's slot list and drawing colour with the reflection layer, as a
 * Behaviour.
 */
#include "race/SpawnpointContainer.h"

#include "engine/reflect/Reflect.h"

BUSGAME_REFLECT(Kestrel::SpawnpointContainer) {
  using Kestrel::SpawnpointContainer;
  type.Base<engine::Behaviour>()
      .Field("spawnpoints", &SpawnpointContainer::spawnpoints)
      .Field("spawnpointColor", &SpawnpointContainer::spawnpointColor);
}
