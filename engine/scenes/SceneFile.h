#pragma once
// Scene files: assets/scenes/NAME.scene.json, {"objects": [ ...object entries... ]}.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class World;
class Scene;

// The parsed file; nothing (with one logged error) when it is missing, unreadable or not JSON.
std::optional<nlohmann::json> ReadSceneFile(World& world, std::string_view name);

// Builds the scene in a new, inactive scene named NAME. On any error the whole file is refused:
// one error naming the file, object and field is logged, nothing of it stays, and null is
// returned. Creation hooks run when the outermost activation batch closes; `replacing` is the
// scene about to be unloaded, which references may not reach.
Scene* BuildScene(World& world, std::string_view name, const nlohmann::json& file,
                  const Scene* replacing = nullptr);

// Writes a scene as a scene file's JSON (references by path, assets by name).
nlohmann::json SaveScene(World& world, const Scene& scene);

}  // namespace engine
