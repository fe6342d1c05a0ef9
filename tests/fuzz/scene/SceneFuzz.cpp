// Any bytes as a scene file and as a template placed in a scene: the loader makes the objects
// or logs one error, and never crashes or hangs.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scenes/ProjectSettings.h"
#include "engine/scenes/SceneFile.h"

namespace {
namespace fs = std::filesystem;

// The real assets, seen through links, and a folder of our own for the input as a template.
fs::path MakeRoot() {
  const fs::path root = fuzz::ScratchFolder() / "assets";
  fs::create_directories(root / "fuzz");
  for (const auto& entry : fs::directory_iterator(fuzz::AssetsRoot()))
    fs::create_symlink(entry.path(), root / entry.path().filename());
  return root;
}

void BuildAndUnload(engine::World& world, std::string_view name, const nlohmann::json& file) {
  if (engine::Scene* scene = engine::BuildScene(world, name, file, nullptr)) world.UnloadScene(*scene);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Prepare();
  static const fs::path root = MakeRoot();
  const std::string_view bytes = fuzz::Bytes(data, size);
  fuzz::WriteFile(root / "fuzz" / "Input.json", bytes);

  engine::World world;
  world.System<engine::AssetDatabase>().SetRoot(root);
  world.System<engine::ProjectSettings>();
  world.System<engine::PhysicsWorld>();
  const auto scene = nlohmann::json::parse(bytes, nullptr, false);
  if (!scene.is_discarded()) BuildAndUnload(world, "Fuzz", scene);
  static const auto placing = nlohmann::json::parse(R"({"objects": [{"template": "fuzz/Input"}]})");
  BuildAndUnload(world, "Placing", placing);
  return 0;
}
