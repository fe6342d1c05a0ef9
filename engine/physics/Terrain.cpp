/*
 * Answers questions about the ground under a world point by making it relative to the terrain's
 * position, dividing by the data's size and asking TerrainData. Without terrain data the answers
 * are 0, cell (0, 0) or an empty list.
 */
#include "engine/physics/Terrain.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace engine {

Vector3 Terrain::GetPosition() const {
  return transform().position();
}

float Terrain::SampleHeight(const Vector3& worldPosition) const {
  if (!terrainData) return 0.0f;
  const Vector3 local = worldPosition - GetPosition();
  const Vector3& size = terrainData->size;
  // An axis without extent gives fraction 0 instead of a division by zero.
  const float u = size.x > 0 ? local.x / size.x : 0.0f;
  const float v = size.z > 0 ? local.z / size.z : 0.0f;
  return terrainData->GetInterpolatedHeight(u, v);
}

void Terrain::AlphamapCell(const Vector3& worldPosition, int& x, int& z) const {
  x = z = 0;
  if (!terrainData) return;
  const Vector3 local = worldPosition - GetPosition();
  const Vector3& size = terrainData->size;
  const float fx = size.x > 0 ? local.x / size.x * static_cast<float>(terrainData->alphamapWidth()) : 0.0f;
  const float fz = size.z > 0 ? local.z / size.z * static_cast<float>(terrainData->alphamapHeight()) : 0.0f;
  // With a size of 200 and 100 cells, an offset of 51 gives 25.5 and so cell 25. An offset of 200
  // gives 100, which is clamped to the last cell, 99.
  x = std::clamp(static_cast<int>(fx), 0, terrainData->alphamapWidth() - 1);
  z = std::clamp(static_cast<int>(fz), 0, terrainData->alphamapHeight() - 1);
}

std::vector<float> Terrain::GetTextureMix(const Vector3& worldPosition) const {
  if (!terrainData) return {};
  int x = 0, z = 0;
  AlphamapCell(worldPosition, x, z);
  return terrainData->GetAlphamaps(x, z, 1, 1);
}

Terrain* Terrain::activeTerrain(World& world) {
  for (Terrain* t : world.FindObjectsOfType<Terrain>())
    if (t->isActiveAndEnabled()) return t;
  return nullptr;
}

}  // namespace engine

BUSGAME_REFLECT(engine::Terrain) {
  type.Base<engine::Behaviour>().Field("terrainData", &engine::Terrain::terrainData);
}
