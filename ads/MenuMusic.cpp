#include "ads/MenuMusic.h"

#include <functional>

#include "engine/core/Operations.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

// The game's menu audio is the global-namespace SoundManager; the race kit's one
// (Kestrel::SoundManager) has nothing to do with ads.
constexpr const char* kMenuSoundManager = "SoundManager";

engine::Component* FindActive(engine::World& world, const engine::TypeInfo& type) {
  std::function<engine::Component*(engine::SceneObject&)> search =
      [&](engine::SceneObject& object) -> engine::Component* {
    if (!object.activeInHierarchy()) return nullptr;
    for (const auto& component : object.components())
      if (type.IsInstance(*component)) return component.get();
    for (const auto& child : object.children())
      if (engine::Component* found = search(*child)) return found;
    return nullptr;
  };
  for (const auto& scene : world.scenes())
    for (const auto& root : scene->roots())
      if (engine::Component* found = search(*root)) return found;
  return nullptr;
}

}  // namespace

bool ToggleMenuMusicForAds(engine::World& world, bool play) {
  const engine::TypeInfo* type = engine::TypeRegistry::Instance().FindByName(kMenuSoundManager);
  if (!type || type->name() != kMenuSoundManager) return false;
  engine::Component* soundManager = FindActive(world, *type);
  if (!soundManager) return false;
  world.Guard(soundManager, "ToggleSoundOnAds",
              [&] { engine::CallOperation(*soundManager, "ToggleSoundOnAds", engine::CallArg(play)); });
  return true;
}
