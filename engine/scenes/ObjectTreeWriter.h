#pragma once
// Writes an object tree as scene JSON. Saving names references by path and assets by name;
// cloning (Instantiate) keeps references that leave the tree, and every asset, as handles in
// CloneTables, and marks in-tree references with their node so same-named siblings stay apart.
#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/reflect/FieldType.h"
#include "engine/scenes/CloneTables.h"

namespace engine {

class AssetDatabase;
class Scene;
class SceneObject;

class ObjectTreeWriter final : public JsonWriter {
 public:
  enum class Mode { Save, Clone };
  ObjectTreeWriter(Mode mode, const AssetDatabase* assets) : mode_(mode), assets_(assets) {}

  // The tree under `root` as one object entry.
  nlohmann::json WriteObject(const SceneObject& root);
  // A whole scene: {"objects": [...]}.
  nlohmann::json WriteScene(const Scene& scene);

  CloneTables& tables() { return tables_; }

  // JsonWriter
  nlohmann::json Reference(const Object& target) override;
  nlohmann::json Asset(std::type_index type, const std::shared_ptr<void>& asset) override;

 private:
  void Index(const SceneObject& object, const std::string& path);
  nlohmann::json Write(const SceneObject& object);

  Mode mode_;
  const AssetDatabase* assets_;
  CloneTables tables_;
  std::unordered_map<const SceneObject*, std::size_t> nodes_;
  std::vector<std::string> paths_;
  std::unordered_map<const Object*, std::size_t> externals_;
};

}  // namespace engine
