// Any bytes as project.json: every reader of it (settings, input map, quality levels) takes it
// or logs errors naming the file and field, and never crashes.
#include "FuzzSupport.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Quality.h"
#include "engine/scenes/ProjectSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Prepare();
  static const std::filesystem::path root = fuzz::ScratchFolder() / "project";
  fuzz::WriteFile(root / "project.json", fuzz::Bytes(data, size));

  engine::World world;
  world.System<engine::AssetDatabase>().SetRoot(root);
  world.System<engine::ProjectSettings>();
  world.System<engine::Input>().LoadMapFromProjectFile((root / "project.json").string());
  auto& quality = world.System<engine::Quality>();
  quality.SetLevel(quality.levelCount() - 1);
  return 0;
}
