/*
 * Simulates particles on the CPU and turns them into one mesh with four vertices each. OnUpdate
 * drives Simulate, which spawns, ages, moves and compacts the particles, while DrawMesh builds the
 * mesh only when asked. The two sides meet in step_: Simulate, Emit and Clear raise it, and a
 * mismatch with builtStep_ triggers a rebuild, so several views of one state share one build. An
 * idle system leaves the update walk and is woken by new work.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"

namespace engine {

ParticleSystem::ParticleSystem() {
  mesh_ = std::make_shared<Mesh>();
  mesh_->name = "Particles";
  mesh_->dynamic = true;
  castShadows = false;
  receiveShadows = false;
}

void ParticleSystem::OnCreate() {
  // Mixes in the address so that systems get different streams; the shift drops low bits that
  // alignment tends to leave at zero.
  seed_ ^= static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this) >> 4);
  if (materials.empty() || !materials[0]) {
    auto material = std::make_shared<Material>("Particles");
    material->name = "Default-Particle";
    material->mainTexture = world().System<Renderer>().particleTexture();
    set_material(material);
  }
  // A negative maxParticles would become a huge size once cast, hence the clamp.
  particles_.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
  if (playOnAwake) Play();
}

void ParticleSystem::OnUpdate() {
  Simulate(world().time().deltaTime());
}

float ParticleSystem::NextRandom() {
  // xorshift32
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
  playing_ = true;
  emitting_ = true;
  playTime_ = 0.0f;
  Wake();
}

void ParticleSystem::Stop() {
  emitting_ = false;
  playing_ = false;
}

void ParticleSystem::set_emitting(bool on) {
  emitting_ = on;
  if (on) Wake();
}

// Emission by rate needs both flags, so either one being off counts as idle once the last particle
// is gone. asleep_ makes each change reach the world once.
void ParticleSystem::SleepWhileIdle() {
  if (asleep_ || !particles_.empty() || (emitting_ && playing_) || !attached()) return;
  asleep_ = true;
  world().SetUpdateAsleep(*this, true);
}

void ParticleSystem::Wake() {
  if (!asleep_) return;
  asleep_ = false;
  world().SetUpdateAsleep(*this, false);
}

void ParticleSystem::Clear() {
  particles_.clear();
  ++step_;
}

// Bursts ignore the emitting and playing flags. Raising step_ here makes new particles visible
// even if Simulate is skipped because time stands still.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
  ++step_;
  Wake();
}

void ParticleSystem::Spawn() {
  // A full pool drops the new particle rather than replacing an old one.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  // A direction inside the cone: uniform in angle around forward, uniform in cos of the tilt.
  const float tilt = std::acos(1.0f - NextRandom() * (1.0f - std::cos(coneAngle * Mathf::Deg2Rad)));
  const float turn = NextRandom() * 6.2831853f;
  // Local +z is the cone's axis and the vector has unit length. For coneAngle 60, a draw of 0.5
  // gives z = 1 - 0.5 * 0.5 = 0.75, a tilt of about 41 degrees.
  const Vector3 local{std::sin(tilt) * std::cos(turn), std::sin(tilt) * std::sin(turn), std::cos(tilt)};
  const Vector3 offset{(NextRandom() * 2 - 1) * shapeRadius, (NextRandom() * 2 - 1) * shapeRadius,
                       (NextRandom() * 2 - 1) * shapeRadius};
  Particle p;
  // World particles are placed once at birth and stay behind when the object moves; local ones
  // follow it through DrawMatrix.
  if (simulationSpace == ParticleSimulationSpace::World) {
    p.position = transform().TransformPoint(offset);
    p.velocity = transform().TransformDirection(local) * startSpeed;
  } else {
    p.position = offset;
    p.velocity = local * startSpeed;
  }
  p.age = 0;
  // A lifetime of 1.5 varies from 1.2 to 1.8. The floor keeps the division by lifetime in
  // BuildMesh away from zero.
  p.lifetime = std::max(startLifetime * (0.8f + 0.4f * NextRandom()), 0.01f);
  p.size = startSize * (0.8f + 0.4f * NextRandom());
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  // With time stopped step_ stays put too, so the mesh already built is reused.
  if (dt <= 0.0f) return;
  ++step_;
  if (emitting_ && playing_) {
    playTime_ += dt;
    if (!loop && playTime_ > duration) {
      playing_ = false;
    } else {
      // Carries fractions between frames: at rate 10 and dt 0.016 each frame adds 0.16, so the
      // seventh reaches 1.12, spawns one and keeps 0.12.
      emitDebt_ += emissionRate * dt;
      while (emitDebt_ >= 1.0f) {
        Spawn();
        emitDebt_ -= 1.0f;
      }
    }
  }
  const Vector3 gravity = Vector3{0, -9.81f, 0} * gravityModifier;
  // Without the clamp, a long frame with strong damping would reverse the velocity.
  const float keep = std::max(0.0f, 1.0f - damping * dt);
  std::size_t out = 0;
  // Compacts in place and keeps the order; out never passes i, so no unread particle is
  // overwritten. Particles spawned above also take this step.
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    particles_[out++] = p;
  }
  particles_.resize(out);
  SleepWhileIdle();
}

Matrix4x4 ParticleSystem::DrawMatrix() const {
  return simulationSpace == ParticleSimulationSpace::World ? Matrix4x4::identity()
                                                           : transform().localToWorldMatrix();
}

const Mesh* ParticleSystem::DrawMesh() const {
  // BuildMesh reads particles_[0], so the empty case has to end here.
  if (particles_.empty()) return nullptr;
  if (builtStep_ != step_) BuildMesh();
  return mesh_.get();
}

void ParticleSystem::BuildMesh() const {
  builtStep_ = step_;
  Mesh& m = *mesh_;
  const std::size_t n = particles_.size();
  // Room for the most particles there can be, so that a growing plume allocates once, not on
  // every frame that sets a new high.
  const std::size_t most = std::max(n, static_cast<std::size_t>(std::max(maxParticles, 0)));
  // The arrays are reserved together, so the capacity of vertices stands for them all.
  if (m.vertices.capacity() < most * 4) {
    m.vertices.reserve(most * 4);
    m.normals.reserve(most * 4);
    m.uv.reserve(most * 4);
    m.colors.reserve(most * 4);
    m.triangles().reserve(most * 6);
  }
  m.vertices.resize(n * 4);
  m.normals.resize(n * 4);
  m.uv.resize(n * 4);
  m.colors.resize(n * 4);
  auto& tris = m.triangles();
  tris.resize(n * 6);
  static constexpr float kCorner[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
  Vector3 lo = particles_[0].position, hi = lo;
  float biggest = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Particle& p = particles_[i];
    const float t = p.age / p.lifetime;
    const float size = p.size * (1.0f + (endSizeFactor - 1.0f) * t);
    // With endAlpha 0, alpha is scaled by 0.5 * 0.95 = 0.475 at t = 0.05 and by 0.5 at half life.
    Color c = startColor;
    // Fade in over the first tenth of life, then towards endAlpha.
    c.a *= std::min(t * 10.0f, 1.0f) * (1.0f + (endAlpha - 1.0f) * t);
    for (int k = 0; k < 4; ++k) {
      const std::size_t v = i * 4 + static_cast<std::size_t>(k);
      // All four vertices sit at the centre; the normal carries corner and size, not a direction
      // for lighting.
      m.vertices[v] = p.position;
      m.normals[v] = {kCorner[k][0], kCorner[k][1], size};  // the shader spreads the corner
      m.uv[v] = {kCorner[k][0] + 0.5f, kCorner[k][1] + 0.5f};
      m.colors[v] = c;
    }
    const auto base = static_cast<std::uint32_t>(i * 4);
    const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    std::copy(quad, quad + 6, tris.begin() + static_cast<std::ptrdiff_t>(i * 6));
    lo = Vector3::Min(lo, p.position);
    hi = Vector3::Max(hi, p.position);
    biggest = std::max(biggest, size);
  }
  // lo and hi cover only the centres. A corner lies about 0.71 of the size away, so padding by the
  // full largest size holds the quad whichever way it faces.
  const Vector3 pad{biggest, biggest, biggest};
  m.set_bounds(Bounds::MinMax(lo - pad, hi + pad));
  m.MarkChangedKeepBounds();
}

}  // namespace engine

BUSGAME_REFLECT_ENUM(engine::ParticleSimulationSpace) {
  e.Value(engine::ParticleSimulationSpace::Local, "Local")
      .Value(engine::ParticleSimulationSpace::World, "World");
}
BUSGAME_REFLECT(engine::ParticleSystem) {
  using engine::ParticleSystem;
  // emitting goes through its setter so that switching it on by reflection also wakes a sleeping
  // system.
  type.Base<engine::Renderable>()
      .Property("emitting", &ParticleSystem::emitting, &ParticleSystem::set_emitting)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("loop", &ParticleSystem::loop)
      .Field("duration", &ParticleSystem::duration)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("endSizeFactor", &ParticleSystem::endSizeFactor)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endAlpha", &ParticleSystem::endAlpha)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("damping", &ParticleSystem::damping)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Property("isPlaying", &ParticleSystem::isPlaying)
      .Property("particleCount", &ParticleSystem::particleCount)
      .Operation("Emit", &ParticleSystem::Emit)
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Stop", &ParticleSystem::Stop)
      .Operation("Clear", &ParticleSystem::Clear);
}
