/*
 * Forwards the static volume calls to the world's AudioSystem, which holds the value, so it can be
 * set without any listener object.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace engine {

float AudioListener::volume(World& world) {
  return world.System<AudioSystem>().listenerVolume();
}
void AudioListener::set_volume(World& world, float volume) {
  world.System<AudioSystem>().set_listenerVolume(volume);
}

}  // namespace engine

BUSGAME_REFLECT(engine::AudioListener) {
  type.Base<engine::Behaviour>();
}
