/*
 * Reads, builds and saves scenes, with JSON as the form in between. ReadSceneFile returns any JSON
 * that parses, and BuildScene checks its shape before it makes a scene from it. Failures are
 * logged here, and the caller gets nullopt or null. SaveScene goes the other way and returns the
 * JSON without writing a file.
 */
#include "engine/scenes/SceneFile.h"

#include <set>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scenes/ObjectTreeReader.h"
#include "engine/scenes/ObjectTreeWriter.h"

namespace engine {

std::optional<nlohmann::json> ReadSceneFile(World& world, std::string_view name) {
  auto& assets = world.System<AssetDatabase>();
  const std::string file = "scenes/" + std::string(name) + ".scene.json";
  // Separators are refused because the name is pasted into a path: it has to name a file directly
  // in scenes/.
  if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
      name == "..") {
    Log::Error("scene '{}': a scene is named by its file name in scenes/", name);
    return std::nullopt;
  }
  auto text = assets.ReadText(file, {""});
  if (!text) {
    if (auto found = assets.FindFile(file, {""}))
      Log::Error("scene '{}': cannot read {}", name, found->string());
    else
      Log::Error("scene '{}': there is no {} under {}", name, file, assets.root().string());
    return std::nullopt;
  }
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) {
    Log::Error("{}: not valid JSON", file);
    return std::nullopt;
  }
  return json;
}

Scene* BuildScene(World& world, std::string_view name, const nlohmann::json& json, const Scene* replacing) {
  const std::string file = "scenes/" + std::string(name) + ".scene.json";
  // The shape and the keys are checked before CreateScene, so these early returns have nothing to
  // undo.
  if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array()) {
    Log::Error("{}: a scene file is an object with an \"objects\" list", file);
    return nullptr;
  }
  for (auto it = json.begin(); it != json.end(); ++it)
    if (it.key() != "objects" && it.key() != "comment") {
      Log::Error("{}: unknown key '{}' (a scene file has \"objects\")", file, it.key());
      return nullptr;
    }
  Scene& scene = world.CreateScene(std::string(name));
  // Declared before the reader and open until the function returns, so it spans both passes and,
  // on failure, the roll-back as well.
  World::ActivationBatch batch(world);
  ObjectTreeReader reader(world, world.System<AssetDatabase>());
  reader.ExcludeFromLookups(replacing);
  try {
    const int scope = reader.BeginFile(file);
    std::set<std::string> rootNames;
    for (const auto& object : json["objects"]) {
      const std::string& rootName = reader.AddObject(object, scope, nullptr, &scene).name();
      if (!rootNames.insert(rootName).second)
        Log::Warning("{}: two root objects are named '{}'; a path reaches only the first", file, rootName);
    }
    reader.ReadFields();
  } catch (const std::exception& e) {
    // A SceneError already names the file; anything else (a setter that threw) gets it here.
    reader.RollBack();
    // The reader goes first because it destroys its objects through raw pointers, while the scene
    // that holds them still exists.
    world.UnloadScene(scene);
    if (dynamic_cast<const SceneError*>(&e))
      Log::Error("{}", e.what());
    else
      Log::Error("{}: {}", file, e.what());
    return nullptr;
  }
  return &scene;
}

nlohmann::json SaveScene(World& world, const Scene& scene) {
  // A new writer for each save, since its numbering and paths carry over between calls. The
  // database supplies the names that assets are saved under.
  ObjectTreeWriter writer(ObjectTreeWriter::Mode::Save, &world.System<AssetDatabase>());
  return writer.WriteScene(scene);
}

}  // namespace engine
