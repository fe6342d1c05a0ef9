/*
 * Checks the surface table once at start and logs what the wheels will be unable to use, then
 * registers the table's types for reflection. Nothing is removed or repaired: unusable entries
 * stay in their lists, and Usable is the test that tells them apart.
 */
#include "vehicles/SurfaceManager.h"

#include "engine/assets/AudioClip.h"
#include "engine/assets/Template.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Terrain.h"
#include "engine/reflect/Reflect.h"

namespace Kestrel {

namespace {

// A template because the lists hold different entry types; both derive from Surface, which
// supplies the label and the check. The index is logged too, so entries with equal or blank names
// can be told apart.
template <class Entry>
void ReportUnusable(const SurfaceManager& manager, const std::vector<Entry>& entries, const char* list) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (!SurfaceManager::Usable(entries[i]))
      engine::Log::Error("{}: {}[{}] (\"{}\") has no skidParticle; the wheels skip this surface",
                         manager.Describe(), list, i, entries[i].surfaceName);
}

}  // namespace

void SurfaceManager::OnStart() {
  ReportUnusable(*this, terrainSurfaceTypes, "terrainSurfaceTypes");
  ReportUnusable(*this, physicMaterialSurface, "physicMaterialSurface");
  // A scene without an active terrain is accepted silently. Missing terrain data is tested before
  // its layers are read, and both cases give the same message.
  if (const engine::Terrain* terrain = engine::Terrain::activeTerrain(world())) {
    if (!terrain->terrainData || terrain->terrainData->terrainLayers.empty())
      engine::Log::Error("{}: the terrain '{}' has no texture layers; the wheels ignore its textures", Describe(),
                         terrain->gameObject().Path());
  }
}

}  // namespace Kestrel

BUSGAME_REFLECT_ENUM(Kestrel::SurfaceManager::SurfaceType) {
  using T = Kestrel::SurfaceManager::SurfaceType;
  e.Value(T::OnRoad, "OnRoad").Value(T::OffRoad, "OffRoad");
}

// The fields inherited from Surface are listed here and again for PhysicMaterialSurface, so one
// added to Surface has to be registered in both places.
BUSGAME_REFLECT_RECORD(Kestrel::SurfaceManager::TerrainSurface) {
  using S = Kestrel::SurfaceManager::TerrainSurface;
  type.Field("surfaceName", &S::surfaceName)
      .Field("surfaceType", &S::surfaceType)
      .Field("texture", &S::texture)
      .Field("skidParticle", &S::skidParticle)
      .Field("skidSound", &S::skidSound)
      .Field("allowSkidmark", &S::allowSkidmark)
      .Field("isPenaltySurface", &S::isPenaltySurface)
      .Field("rollingResistance", &S::rollingResistance);
}

BUSGAME_REFLECT_RECORD(Kestrel::SurfaceManager::PhysicMaterialSurface) {
  using S = Kestrel::SurfaceManager::PhysicMaterialSurface;
  type.Field("surfaceName", &S::surfaceName)
      .Field("surfaceType", &S::surfaceType)
      .Field("physicMaterial", &S::physicMaterial)
      .Field("skidParticle", &S::skidParticle)
      .Field("skidSound", &S::skidSound)
      .Field("allowSkidmark", &S::allowSkidmark)
      .Field("isPenaltySurface", &S::isPenaltySurface)
      .Field("rollingResistance", &S::rollingResistance);
}

BUSGAME_REFLECT(Kestrel::SurfaceManager) {
  using Kestrel::SurfaceManager;
  type.Base<engine::Behaviour>()
      .Field("terrainSurfaceTypes", &SurfaceManager::terrainSurfaceTypes)
      .Field("physicMaterialSurface", &SurfaceManager::physicMaterialSurface);
}
