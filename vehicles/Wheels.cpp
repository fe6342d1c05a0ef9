#include "vehicles/Wheels.h"

#include <cmath>
#include <string_view>

#include "engine/assets/Template.h"
#include "engine/assets/Texture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/Terrain.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scenes/Instantiate.h"
#include "engine/vehicle/CarController.h"
#include "vehicles/Skidmark.h"

namespace Kestrel {

namespace {

constexpr std::string_view kInstance = " (Instance)";
// Above this speed (m/s) a wheel on an off-road surface throws dirt whether it slips or not.
constexpr float kOffRoadEmitSpeed = 5.0f;

std::string CloneName(const engine::Template& original) {
  return original.root.value("name", std::string()) + "(Clone)";
}

std::string SharedName(std::string name) {
  if (name.size() >= kInstance.size() && name.compare(name.size() - kInstance.size(), kInstance.size(), kInstance) == 0)
    name.erase(name.size() - kInstance.size());
  return name;
}

float BodySpeed(const engine::WheelCollider& wheel) {
  const engine::RigidBody* body = wheel.attachedRigidbody();
  return body ? body->velocity().magnitude() : 0.0f;
}

}  // namespace

void Wheels::SetupWheelCollider(float mass, float spring, float damper) {
  if (!wheelCollider.get(*this)) wheelCollider = GetComponent<engine::WheelCollider>();
  engine::WheelCollider* wheel = wheelCollider.get(*this);
  if (!wheel) return;
  wheel->suspensionSpring.spring = spring;
  wheel->suspensionSpring.damper = damper;
  wheel->mass = mass;
  wheel->wheelDampingRate = 1;
}

// ---------------------------------------------------------------- first frame

void Wheels::OnStart() {
  surfaceManager = world().FindObjectOfType<SurfaceManager>();
  SurfaceManager* surfaces = surfaceManager.get(*this);
  if (!surfaces) return;
  if (!wheelCollider.get(*this)) wheelCollider = GetComponent<engine::WheelCollider>();
  skidmarks = world().FindObjectOfType<Skidmark>();
  skidAudioSource = GetComponent<engine::AudioSource>();
  if (engine::AudioSource* source = skidAudioSource.get(*this)) {
    source->spatialBlend = 1;
    source->loop = true;
  }
  for (const auto& entry : surfaces->terrainSurfaceTypes) CloneParticles(entry);
  for (const auto& entry : surfaces->physicMaterialSurface) CloneParticles(entry);
  // A terrain without texture layers has nothing to tell the surfaces apart by (the surface
  // table reports it once for the scene).
  if (engine::Terrain* active = engine::Terrain::activeTerrain(world());
      active && active->terrainData && !active->terrainData->terrainLayers.empty()) {
    terrain = active;
    terrainData = active->terrainData;
  }
}

void Wheels::CloneParticles(const SurfaceManager::Surface& surface) {
  if (!SurfaceManager::Usable(surface)) return;
  const std::string name = CloneName(*surface.skidParticle);
  for (const std::string& made : wheelParticleChildren)
    if (made == name) return;
  engine::SceneObject* clone = engine::Instantiate(world(), surface.skidParticle, transform().position(),
                                                   engine::Quaternion::identity(), &transform());
  if (!clone) return;
  if (auto* particles = clone->GetComponent<engine::ParticleSystem>()) particles->set_emitting(false);
  wheelParticleChildren.push_back(clone->name());
}

// ---------------------------------------------------------------- every frame

void Wheels::OnUpdate() {
  if (!surfaceManager.get(*this)) return;
  engine::WheelCollider* wheel = wheelCollider.get(*this);
  if (!wheel) return;
  if (engine::AudioSource* source = skidAudioSource.get(*this);
      source && !source->isPlaying() && source->isActiveAndEnabled() && source->clip)
    source->Play();
  wheel->GetGroundContact(wheelHit);
  ReadPackageSkid();
  PhysicMaterialDetection();
  TerrainDetection();
  Emit();
}

// A bus is driven by the vehicle package, whose controller judges its wheels' slip itself.
void Wheels::ReadPackageSkid() {
  engine::WheelCollider* wheel = &wheelCollider.Require(*this);
  // The package is looked for again only when the hierarchy may have moved the wheel, its body
  // or the package.
  const std::uint64_t version = world().hierarchyVersion();
  if (packageVersion_ != version || packageWheel_ != wheel) {
    const engine::RigidBody* body = wheel->attachedRigidbody();
    package_ = body ? body->GetComponent<engine::CarController>() : nullptr;
    packageVersion_ = version;
    packageWheel_ = wheel;
  }
  const engine::CarController* package = package_;
  if (!package) return;
  // An id names one object only, ever: an entry of this wheel's id is this live wheel.
  const engine::ObjectId id = wheelCollider.id();
  for (const engine::VehicleWheel& entry : package->wheels)
    if (entry.collider.id() == id) shouldEmit = entry.skidding;
}

void Wheels::PhysicMaterialDetection() {
  const engine::Collider* ground = wheelHit.collider;
  if (!ground || !ground->activeMaterial()) return;
  currentPhysicMaterial = ground->activeMaterial();
  const std::string name = SharedName(currentPhysicMaterial->name);
  for (const auto& entry : surfaceManager.Require(*this).physicMaterialSurface)
    if (SurfaceManager::Usable(entry) && entry.physicMaterial && entry.physicMaterial->name == name)
      MatchSurface(entry);
}

void Wheels::TerrainDetection() {
  if (!terrain.get(*this)) return;
  if (const engine::Collider* ground = wheelHit.collider) {
    currentTexture = nullptr;
    if (ground->GetComponent<engine::Terrain>() && terrainData) {
      const int layer = GetTerrainTexture(transform().position());
      if (layer >= 0 && layer < static_cast<int>(terrainData->terrainLayers.size()))
        currentTexture = terrainData->terrainLayers[static_cast<std::size_t>(layer)].diffuseTexture;
    }
  }
  for (const auto& entry : surfaceManager.Require(*this).terrainSurfaceTypes)
    if (SurfaceManager::Usable(entry) && entry.texture == currentTexture) MatchSurface(entry);
}

void Wheels::MatchSurface(const SurfaceManager::Surface& surface) {
  engine::AudioSource* source = skidAudioSource.get(*this);
  if (source && surface.skidSound && source->clip != surface.skidSound) {
    source->clip = surface.skidSound;
    if (source->isActiveAndEnabled()) source->Play();
  }
  // The surface's particle child, looked for by name only when the surface or the hierarchy
  // change: a wheel meets the same surface frame after frame.
  ParticleMatch& match = particleMatch_;
  const std::uint64_t hierarchy = world().hierarchyVersion();
  if (match.surface != &surface || match.particle != surface.skidParticle.get() || match.hierarchy != hierarchy) {
    match = ParticleMatch{&surface, surface.skidParticle.get(), hierarchy, false, {}};
    const std::string name = CloneName(*surface.skidParticle);
    for (const auto& child : gameObject().children())
      if (child->name() == name) {
        match.found = true;
        match.system = child->GetComponent<engine::ParticleSystem>();
      }
  }
  if (match.found) particleToEmit = match.system;
  if (surface.surfaceType == SurfaceManager::SurfaceType::OffRoad && source &&
      BodySpeed(wheelCollider.Require(*this)) > kOffRoadEmitSpeed) {
    shouldEmit = true;
    source->volume = 0.5f;
  }
  useSkidmarks = surface.allowSkidmark;
  wheelOnPenaltySurface = surface.isPenaltySurface;
  rollingResistance_ = surface.rollingResistance;
}

std::vector<float> Wheels::GetTextureMix(const engine::Vector3& worldPosition) {
  terrain = engine::Terrain::activeTerrain(world());
  engine::Terrain* active = terrain.get(*this);
  if (!active || !active->terrainData) return {};
  terrainData = active->terrainData;
  return active->GetTextureMix(worldPosition);
}

int Wheels::GetTerrainTexture(const engine::Vector3& worldPosition) {
  const std::vector<float> mix = GetTextureMix(worldPosition);
  int index = 0;
  float best = 0;
  for (std::size_t i = 0; i < mix.size(); ++i)
    if (mix[i] > best) {
      best = mix[i];
      index = static_cast<int>(i);
    }
  return index;
}

void Wheels::Emit() {
  engine::WheelCollider& wheel = wheelCollider.Require(*this);
  engine::AudioSource* source = skidAudioSource.get(*this);
  if (!shouldEmit || !wheel.isGrounded()) {
    lastSkid = -1;
    if (source) source->volume = std::max(0.0f, source->volume - world().time().deltaTime());
    return;
  }
  if (engine::ParticleSystem* particles = particleToEmit.get(*this)) particles->Emit(1);
  const engine::RigidBody* body = wheel.attachedRigidbody();
  const engine::Vector3 velocity = body ? body->velocity() : engine::Vector3::zero();
  const engine::Vector3 skidPoint = wheelHit.point + velocity * world().time().fixedDeltaTime();
  if (Skidmark* marks = skidmarks.get(*this)) {
    // Once the ring has handed this wheel's last section to another strip, a new strip begins
    // here rather than a stripe across the track to wherever that section now lies.
    if (lastSkid >= 0 && marks->serialOf(lastSkid) != lastSerial_) lastSkid = -1;
    lastSkid = useSkidmarks ? marks->AddSkidMark(skidPoint, wheelHit.normal, 0.5f, lastSkid) : -1;
    lastSerial_ = marks->serialOf(lastSkid);
  }
  if (source)
    source->volume = std::min(1.0f, std::fabs(wheelHit.sidewaysSlip) + std::fabs(wheelHit.forwardSlip) + 0.5f);
}

// ---------------------------------------------------------------- every physics step

// A dragging surface (grass, dirt) holds the wheel's share of the body back in proportion to
// its speed over the ground, so a car that leaves the road loses pace until it is back.
void Wheels::OnPhysicsStep() {
  // The resistance first: on a road it is 0, and the step reads nothing more of the wheel.
  if (rollingResistance_ <= 0.0f || !surfaceManager.get(*this)) return;
  engine::WheelCollider* wheel = wheelCollider.get(*this);
  if (!wheel || !wheel->isGrounded()) return;
  engine::RigidBody* body = wheel->attachedRigidbody();
  if (!body) return;
  engine::Vector3 velocity = body->velocity();
  velocity.y = 0;
  body->AddForce(-velocity * (rollingResistance_ * wheel->sprungMass()));
}

bool BindWheels(const std::vector<engine::Ref<engine::WheelCollider>>& colliders, std::span<const char* const> names,
                std::vector<engine::Ref<Wheels>>& wheels, std::string_view owner, std::string_view consequence,
                float mass, float spring, float damper) {
  wheels.clear();
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    engine::WheelCollider* collider = colliders[i].get();
    Wheels* wheel = collider ? collider->GetComponent<Wheels>() : nullptr;
    if (!collider || !wheel) {
      engine::Log::Error("{}: {} {}; {}", owner, i < names.size() ? names[i] : "a wheel collider",
                         collider ? "has no Wheels component" : "is not set", consequence);
      return false;
    }
    wheels.emplace_back(wheel);
    wheel->SetupWheelCollider(mass, spring, damper);
  }
  return true;
}

}  // namespace Kestrel

BUSGAME_REFLECT(Kestrel::Wheels) {
  using Kestrel::Wheels;
  type.Base<engine::Behaviour>()
      .Field("shouldEmit", &Wheels::shouldEmit)
      .Field("wheelOnPenaltySurface", &Wheels::wheelOnPenaltySurface)
      .Property("lastSkid", &Wheels::lastSkidIndex)
      .Property("useSkidmarks", &Wheels::skidmarksAllowed)
      .Property("rollingResistance", &Wheels::surfaceResistance);
}
