#pragma once
// Where the player's ears are (usually on the active camera). The first active listener hears;
// its volume scales every sound of the world, and is kept per world, not per listener.
#include "engine/core/Behaviour.h"

namespace engine {

class World;

class AudioListener : public Behaviour {
 public:
  static float volume(World& world);
  // Clamped to 0..1.
  static void set_volume(World& world, float volume);
};

}  // namespace engine
