#include "ads/MenuMusic.h"

#include "engine/core/Operations.h"
#include "engine/core/World.h"
#include "engine/reflect/FindByType.h"

namespace {

// The game's menu audio is the global-namespace SoundManager; the race kit's one
// (Kestrel::SoundManager) has nothing to do with ads.
constexpr const char* kMenuSoundManager = "SoundManager";

}  // namespace

bool ToggleMenuMusicForAds(engine::World& world, bool play) {
  engine::Component* soundManager = engine::FindActiveComponentNamed(world, kMenuSoundManager);
  if (!soundManager) return false;
  world.Guard(soundManager, "ToggleSoundOnAds",
              [&] { engine::CallOperation(*soundManager, "ToggleSoundOnAds", engine::CallArg(play)); });
  return true;
}
