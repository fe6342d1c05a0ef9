/*
 * Turns terrain data into a Bullet height field, taking the collider's own data first and
 * otherwise that of the Terrain on the same object. BuildShape() copies the heights, so later
 * edits to the data need Refresh() to reach the collider.
 */
#include "engine/physics/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Terrain.h"
#include "engine/reflect/Reflect.h"

namespace engine {

void TerrainCollider::set_terrainData(std::shared_ptr<TerrainData> data) {
  terrainData_ = std::move(data);
  ShapeChanged();
}

Terrain* TerrainCollider::terrain() const {
  return gameObject().GetComponent<Terrain>();
}

std::shared_ptr<TerrainData> TerrainCollider::effectiveData() const {
  if (terrainData_) return terrainData_;
  if (Terrain* t = terrain()) return t->terrainData;
  return nullptr;
}

ColliderShape TerrainCollider::BuildShape() const {
  ColliderShape out;
  const auto data = effectiveData();
  if (!data) {
    Log::Warning("{}: no terrain data; the collider is empty", Describe());
    return out;
  }
  const int w = data->heightmapWidth();
  const int l = data->heightmapLength();
  // Bullet keeps a pointer to these heights and does not copy them, so the result holds the array
  // in its data member to keep it alive as long as the shape.
  auto heights = std::make_shared<std::vector<float>>(static_cast<std::size_t>(w) * l);
  float lo = 0.0f, hi = 0.0f;
  for (int z = 0; z < l; ++z)
    for (int x = 0; x < w; ++x) {
      const float h = data->GetHeight(x, z);
      (*heights)[static_cast<std::size_t>(z) * w + x] = h;
      // Starting from the first sample keeps 0 out of the range: heights from 20 to 30 give a
      // vertical offset of 25, not 15.
      if (x == 0 && z == 0) lo = hi = h;
      lo = std::min(lo, h);
      hi = std::max(hi, h);
    }
  auto shape = std::make_unique<btHeightfieldTerrainShape>(w, l, heights->data(), lo, hi, 1, false);
  const Vector3& size = data->size;
  // The samples enclose one cell fewer than their count, so 5 samples over a size of 100 lie 25
  // apart.
  shape->setLocalScaling(
      btVector3(size.x / static_cast<float>(w - 1), 1.0f, size.z / static_cast<float>(l - 1)));
  // Bullet centres a height field on its bounding box; the terrain's origin is its corner.
  out.offset.setOrigin(btVector3(size.x * 0.5f, (lo + hi) * 0.5f, size.z * 0.5f));
  out.shape = std::move(shape);
  out.data = heights;
  out.staticOnly = true;
  return out;
}

}  // namespace engine

BUSGAME_REFLECT(engine::TerrainCollider) {
  using engine::TerrainCollider;
  type.Base<engine::Collider>()
      .Property("terrainData", &TerrainCollider::terrainData, &TerrainCollider::set_terrainData)
      .Operation("Refresh", &TerrainCollider::Refresh);
}
