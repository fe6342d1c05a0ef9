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
#include "engine/core/WorldRef.h"
#include "engine/math/Vector3.h"
#include "engine/physics/WheelCollider.h"
#include "vehicles/SurfaceManager.h"

namespace engine {
class AudioSource;
class CarController;
class ParticleSystem;
class PhysicMaterial;
class Terrain;
class TerrainData;
class Texture;
struct TerrainLayer;
}  // namespace engine

namespace Kestrel {

class Skidmark;

// Aligned to a cache line, with what each frame and step reads first: a field of racers
// outgrows the cache, and every line a phase touches is fetched again in each phase.
class alignas(64) Wheels : public engine::Behaviour {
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
  engine::ParticleSystem* particles() const { return particleToEmit.get(*this); }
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

  // ---- read every frame (and the resistance every step), on the lines after the behaviour's own
  bool useSkidmarks = false;
  float rollingResistance_ = 0;
  int lastSkid = 0;
  engine::WorldRef<engine::WheelCollider> wheelCollider;
  // The vehicle package on the wheel's body, as found for `packageWheel_` at the world's
  // hierarchy version `packageVersion_`.
  std::uint64_t packageVersion_ = ~std::uint64_t{0};
  const engine::CarController* package_ = nullptr;
  const engine::WheelCollider* packageWheel_ = nullptr;
  engine::WorldRef<SurfaceManager> surfaceManager;
  engine::WorldRef<engine::AudioSource> skidAudioSource;
  engine::WorldRef<engine::ParticleSystem> particleToEmit;
  engine::WorldRef<Skidmark> skidmarks;
  std::shared_ptr<engine::PhysicMaterial> currentPhysicMaterial;
  // The particle child the last matched surface names, as found at the hierarchy version `hierarchy`.
  struct ParticleMatch {
    const SurfaceManager::Surface* surface = nullptr;
    const engine::Template* particle = nullptr;
    std::uint64_t hierarchy = 0;
    bool found = false;
    engine::WorldRef<engine::ParticleSystem> system;
  } particleMatch_;
  engine::WorldRef<engine::Terrain> terrain;
  // ---- read while the wheel skids, or written whole each frame
  std::uint64_t lastSerial_ = 0;  // serial of the section at lastSkid when this wheel laid it
  engine::WheelContact wheelHit;
  // ---- read only on a terrain, or at the start
  std::shared_ptr<engine::Texture> currentTexture;
  std::shared_ptr<engine::TerrainData> terrainData;
  std::vector<std::string> wheelParticleChildren;
};

// Finds the Wheels beside each of a vehicle controller's wheel colliders and sets the collider's
// suspension up with it. A collider not set, or one without Wheels, is an error naming its field
// (`names`, in the colliders' order), the `owner` and the `consequence`; binding stops there.
bool BindWheels(const std::vector<engine::Ref<engine::WheelCollider>>& colliders, std::span<const char* const> names,
                std::vector<engine::Ref<Wheels>>& wheels, std::string_view owner, std::string_view consequence,
                float mass, float spring, float damper);

}  // namespace Kestrel
