#pragma once
// One on every wheel collider of a kit car or motorbike: every frame it finds the surface under
// its wheel (by the physic material of the collider below, or by the dominant texture of the
// terrain), and while the wheel skids (the vehicle controller's `shouldEmit`, or any speed on an
// off-road surface) it emits that surface's particles, lays skidmarks and raises the skid sound.
// It also reports a penalty surface, holds the wheel back on surfaces that drag, and sets up the
// wheel collider's suspension for its vehicle controller.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/WheelCollider.h"
#include "vehicles/SurfaceManager.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class PhysicMaterial;
class Terrain;
class TerrainData;
class Texture;
struct TerrainLayer;
}  // namespace engine

namespace Kestrel {

class Skidmark;

class Wheels : public engine::Behaviour {
 public:
  bool shouldEmit = false;             // the wheel skids this frame
  bool wheelOnPenaltySurface = false;  // the last matched surface is a penalty surface

  /// Suspension and wheel for the vehicle controller; works before the first frame.
  void SetupWheelCollider(float mass, float spring, float damper);
  /// Particles, skidmarks and skid sound of this frame.
  void Emit();

  /// The terrain's layer weights under a world point, one per layer.
  std::vector<float> GetTextureMix(const engine::Vector3& worldPosition);
  /// The layer of the largest weight there (the first of equal ones; 0 when all are 0).
  int GetTerrainTexture(const engine::Vector3& worldPosition);

  // Read-outs for tests and tools.
  int lastSkidIndex() const { return lastSkid; }
  engine::ParticleSystem* particles() const { return particleToEmit.get(); }
  bool skidmarksAllowed() const { return useSkidmarks; }
  float surfaceResistance() const { return rollingResistance_; }
  const std::vector<std::string>& particleChildren() const { return wheelParticleChildren; }

  void OnStart() override;
  void OnUpdate() override;
  void OnPhysicsStep() override;

 private:
  void ReadPackageSkid();
  void PhysicMaterialDetection();
  void TerrainDetection();
  void MatchSurface(const SurfaceManager::Surface& surface);
  void CloneParticles(const SurfaceManager::Surface& surface);

  engine::Ref<SurfaceManager> surfaceManager;
  std::shared_ptr<engine::Texture> currentTexture;
  std::shared_ptr<engine::PhysicMaterial> currentPhysicMaterial;
  engine::Ref<engine::WheelCollider> wheelCollider;
  engine::WheelHit wheelHit;
  engine::Ref<Skidmark> skidmarks;
  int lastSkid = 0;
  engine::Ref<engine::Terrain> terrain;
  std::shared_ptr<engine::TerrainData> terrainData;
  engine::Ref<engine::AudioSource> skidAudioSource;
  engine::Ref<engine::ParticleSystem> particleToEmit;
  bool useSkidmarks = false;
  std::vector<std::string> wheelParticleChildren;
  float rollingResistance_ = 0;
  std::uint64_t lastSerial_ = 0;  // serial of the section at lastSkid when this wheel laid it
  // The particle child the last matched surface names, as found among `children` children.
  struct ParticleMatch {
    const SurfaceManager::Surface* surface = nullptr;
    const engine::Template* particle = nullptr;
    std::size_t children = 0;
    bool found = false;
    engine::Ref<engine::ParticleSystem> system;
  } particleMatch_;
};

// Finds the Wheels beside each of a vehicle controller's wheel colliders and sets the collider's
// suspension up with it. A collider not set, or one without Wheels, is an error naming its field
// (`names`, in the colliders' order), the `owner` and the `consequence`; binding stops there.
bool BindWheels(const std::vector<engine::Ref<engine::WheelCollider>>& colliders, std::span<const char* const> names,
                std::vector<engine::Ref<Wheels>>& wheels, std::string_view owner, std::string_view consequence,
                float mass, float spring, float damper);

}  // namespace Kestrel
