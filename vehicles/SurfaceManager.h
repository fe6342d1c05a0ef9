#pragma once
// The scene's table of ground surfaces, matched either by a terrain texture or by a collider's
// physic material. Each entry names the skid particles and sound of its surface, whether it takes
// skidmarks, whether it is a penalty surface, and how much it holds a car back (grass and dirt
// drag at the tyres; the road does not). The wheels read it; the code never writes it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
struct AudioClip;
struct Template;
class PhysicMaterial;
class Texture;
}  // namespace engine

namespace Kestrel {

class SurfaceManager : public engine::Behaviour {
 public:
  enum class SurfaceType { OnRoad = 0, OffRoad = 1 };

  // What both kinds of entry share; the kinds differ in what identifies them.
  struct Surface {
    std::string surfaceName;  // the designer's label
    SurfaceType surfaceType = SurfaceType::OnRoad;
    std::shared_ptr<engine::Template> skidParticle;
    std::shared_ptr<engine::AudioClip> skidSound;
    bool allowSkidmark = false;
    bool isPenaltySurface = false;
    // Deceleration per metre per second of speed the surface puts on a wheel rolling over it
    // (1/s); 0 rolls freely.
    float rollingResistance = 0;
  };
  struct TerrainSurface : Surface {
    std::shared_ptr<engine::Texture> texture;
  };
  struct PhysicMaterialSurface : Surface {
    std::shared_ptr<engine::PhysicMaterial> physicMaterial;
  };

  std::vector<TerrainSurface> terrainSurfaceTypes;
  std::vector<PhysicMaterialSurface> physicMaterialSurface;

  /// Reports, once for the scene, the entries the wheels will skip (no particle template, whose
  /// name they would compare with their children) and a terrain without texture layers.
  void OnStart() override;

  /// An entry the wheels may match: it has a particle template.
  static bool Usable(const Surface& surface) { return surface.skidParticle != nullptr; }
};

}  // namespace Kestrel
