#pragma once
// Camera-facing puffs (dust at the wheels, smoke, sparks). Particles live in a fixed pool, move
// under gravity in scaled time and fade out; the billboards are spread in the vertex shader, so
// one mesh serves every camera. Emission: a rate per second while emitting, or Emit(n) bursts,
// from a cone around the object's forward axis.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderable.h"

namespace engine {

enum class ParticleSimulationSpace { Local, World };

class ParticleSystem : public Renderable {
 public:
  ParticleSystem();

  bool playOnAwake = true;
  bool loop = true;
  float duration = 5.0f;  // seconds of emission when not looping
  float emissionRate = 10.0f;
  int maxParticles = 200;
  float startLifetime = 1.5f;
  float startSpeed = 2.0f;
  float startSize = 0.5f;
  float endSizeFactor = 2.0f;  // size at the end of life relative to the start
  Color startColor = Color::white();
  float endAlpha = 0.0f;
  float gravityModifier = 0.0f;
  float coneAngle = 25.0f;  // degrees around forward
  float shapeRadius = 0.1f;
  float damping = 0.0f;  // fraction of speed lost per second
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;

  // Emission on/off; live particles finish their lives either way.
  bool emitting() const { return emitting_; }
  void set_emitting(bool on);
  void Emit(int count);
  void Play();
  void Stop();  // stops emitting; live particles fade out
  void Clear();
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Advances the simulation by dt (called every frame by OnUpdate with scaled time).
  void Simulate(float dt);

  const Mesh* DrawMesh() const override;
  Matrix4x4 DrawMatrix() const override;

  void OnCreate() override;
  void OnUpdate() override;

 private:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age;
    float lifetime;
    float size;
  };
  float NextRandom();  // 0..1, private stream so particles never shift the game's random draws
  // A system that neither emits nor has live particles would change nothing in a frame: it
  // leaves the update walk until Emit, Play or emission switched on gives it work.
  void SleepWhileIdle();
  void Wake();
  void Spawn();
  void BuildMesh() const;

  std::vector<Particle> particles_;
  std::shared_ptr<Mesh> mesh_;
  mutable std::uint64_t builtStep_ = ~0ull;
  std::uint64_t step_ = 0;
  float emitDebt_ = 0.0f;
  float playTime_ = 0.0f;
  bool playing_ = false;
  bool emitting_ = true;
  bool asleep_ = false;
  std::uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace engine
