#pragma once
// The sounds and particles the car and the motorbike share: the engine's note, the nitro's roar
// and flames, and a crash sound at each contact of a hard impact.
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

// Gives both sources their looping 3D clips; the engine starts at once (when its source is
// active), the nitro waits for a boost. False when there is no engine source to play.
bool SetupVehicleSounds(engine::AudioSource* engineSource, const std::shared_ptr<engine::AudioClip>& engineClip,
                        engine::AudioSource* nitroSource, const std::shared_ptr<engine::AudioClip>& nitroClip);

// The engine's pitch climbs through each gear's band (1 at rest, 2 at `upshiftSpeed`) and its
// volume follows the throttle, both eased a little each frame.
void EngineSound(engine::AudioSource* source, float speed, float upshiftSpeed, float motorInput);

// While boosting the nitro sound swells to full volume at 1.5x pitch and every particle system
// under `flames` emits; otherwise the sound fades back. `step` is the physics step in seconds.
void NitroEffects(engine::AudioSource* sound, engine::SceneObject* flames, bool boosting, float step);

// Impacts under 5 m/s are silent; louder ones play a random clip at every contact, louder with
// the vehicle's speed (`speed` in its own unit, 5..100).
void PlayImpactSounds(engine::World& world, const engine::Collision& collision, float speed,
                      const std::vector<std::shared_ptr<engine::AudioClip>>& clips);

}  // namespace Kestrel
