#include "engine/assets/Resources.h"

#include <filesystem>

#include "engine/assets/AssetPath.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<void> Resources::Load(World& world, std::type_index type, std::string_view path) {
  auto& assets = world.System<AssetDatabase>();
  // Checked against the resources folder itself, so that "x/../../templates/y" cannot reach a
  // sibling folder of the assets root either.
  if (!ConfinedPath(assets.root() / "resources", path)) {
    Log::Error("Resources.Load('{}'): the path must stay inside the resources folder", path);
    return nullptr;
  }
  return assets.Load(type, "resources/" + std::string(path));
}

}  // namespace engine
