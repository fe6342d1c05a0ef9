#pragma once
// The sounds and particles the car and the motorbike share: the nitro's roar and flames, and a
// crash sound at each contact of a hard impact.
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class SceneObject;
class World;
struct Collision;
}  // namespace engine

namespace Kestrel {

// While boosting the nitro sound swells to full volume at 1.5x pitch and every particle system
// under `flames` emits; otherwise the sound fades back. `step` is the physics step in seconds.
void NitroEffects(engine::AudioSource* sound, engine::SceneObject* flames, bool boosting, float step);

// Impacts under 5 m/s are silent; louder ones play a random clip at every contact, louder with
// the vehicle's speed (`speed` in its own unit, 5..100).
void PlayImpactSounds(engine::World& world, const engine::Collision& collision, float speed,
                      const std::vector<std::shared_ptr<engine::AudioClip>>& clips);

}  // namespace Kestrel
