/*
 * Works on audio sources and particle systems the caller passes in and keeps no state of its own.
 * SetupVehicleSounds assigns the looping clips; EngineSound and NitroEffects then only bend pitch
 * and volume, easing from the source's current values, so each call continues where the last one
 * left off.
 */
#include "vehicles/VehicleEffects.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"

namespace Kestrel {

bool SetupVehicleSounds(engine::AudioSource* engineSource, const std::shared_ptr<engine::AudioClip>& engineClip,
                        engine::AudioSource* nitroSource, const std::shared_ptr<engine::AudioClip>& nitroClip) {
  auto loop = [](engine::AudioSource& source, const std::shared_ptr<engine::AudioClip>& clip) {
    source.clip = clip;
    source.loop = true;
    source.spatialBlend = 1;
    source.minDistance = 3;
  };
  // Handled before the engine check, so a vehicle without an engine source still gets its nitro
  // configured.
  if (nitroSource) {
    loop(*nitroSource, nitroClip);
    nitroSource->Stop();
  }
  if (!engineSource) return false;
  loop(*engineSource, engineClip);
  if (engineSource->isActiveAndEnabled()) engineSource->Play();
  return true;
}

void EngineSound(engine::AudioSource* source, float speed, float upshiftSpeed, float motorInput) {
  using engine::Mathf::MoveTowards;
  if (!source) return;
  // Speed 30 with an upshift at 60 gives 1.5; a zero upshift speed would divide by zero, so pitch
  // rests at 1.
  const float pitch = upshiftSpeed > 0.0f ? speed / upshiftSpeed + 1.0f : 1.0f;
  source->pitch = MoveTowards(source->pitch, pitch, 0.05f);
  source->volume = MoveTowards(source->volume, std::fabs(motorInput) + 0.75f, 0.05f);
}

void NitroEffects(engine::AudioSource* sound, engine::SceneObject* flames, bool boosting, float step) {
  using engine::Mathf::Lerp;
  if (boosting) {
    if (sound) {
      if (!sound->isPlaying() && sound->isActiveAndEnabled()) sound->Play();
      // Closes a fraction of the remaining gap: a step of 0.02 covers 4%, taking volume from 0 to
      // 0.04.
      sound->volume = Lerp(sound->volume, 1.0f, 2.0f * step);
      sound->pitch = Lerp(sound->pitch, 1.5f, 2.0f * step);
    }
    if (flames)
      for (const auto& child : flames->children())
        if (auto* particles = child->GetComponent<engine::ParticleSystem>()) particles->Emit(1);
  } else if (sound) {
    // The source fades but keeps playing, so a new boost swells from the current level without
    // restarting the clip.
    sound->volume = Lerp(sound->volume, 0.0f, 2.0f * step);
    sound->pitch = Lerp(sound->pitch, 1.0f, 2.0f * step);
  }
}

void PlayImpactSounds(engine::World& world, const engine::Collision& collision, float speed,
                      const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
  if (collision.relativeVelocity.magnitude() < 5.0f) return;
  // The collision's relative velocity decides whether there is sound, but `speed` sets its volume:
  // 52.5 gives 0.5.
  const float volume = engine::Mathf::InverseLerp(5.0f, 100.0f, speed);
  SoundManager* sound = SoundManager::instance.get();
  if (!sound || clips.empty()) return;
  for (const engine::ContactPoint& contact : collision.contacts) {
    const int pick = world.random().Range(0, static_cast<int>(clips.size()));
    sound->PlayClip(clips[static_cast<std::size_t>(pick)], contact.point, volume, 1.0f);
  }
}

}  // namespace Kestrel
