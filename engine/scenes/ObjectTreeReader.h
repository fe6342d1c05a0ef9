#pragma once
// Builds scene objects from scene JSON in two passes: first every object, transform and
// component of the file (templates placed in it included), then every component's fields, so
// that references may point anywhere in the file, forwards too. Run it inside an
// ActivationBatch: creation hooks then see set fields and resolved references. After a
// SceneError, RollBack() removes everything the reader made.
#include <nlohmann/json.hpp>

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/reflect/FieldType.h"
#include "engine/scenes/CloneTables.h"
#include "engine/scenes/SceneError.h"

namespace engine {

class AssetDatabase;
class Component;
class Scene;
class SceneObject;
class Transform;
class TypeInfo;
class World;
struct Template;

class ObjectTreeReader final : public JsonReader {
 public:
  ObjectTreeReader(World& world, AssetDatabase& assets);
  ~ObjectTreeReader() override;

  // One file's objects share a scope: their references name each other by in-file path.
  int BeginFile(std::string file);
  // Pass 1: the object (or template placement) `json` describes, under `parent` or as a root of
  // `scene`. `json` must outlive the reader. Throws SceneError.
  SceneObject& AddObject(const nlohmann::json& json, int file, Transform* parent, Scene* scene);
  // Pass 2. Throws SceneError.
  void ReadFields();
  // Destroys every object the reader made.
  void RollBack();

  // Outside references and assets of an in-memory clone.
  void SetCloneTables(const CloneTables* tables) { tables_ = tables; }
  // References that leave the file may not land in this scene (the one being replaced).
  void ExcludeFromLookups(const Scene* scene) { excluded_ = scene; }

  // JsonReader
  Object* ResolveReference(const nlohmann::json& reference) override;
  std::shared_ptr<void> LoadAsset(std::type_index type, const nlohmann::json& reference) override;

 private:
  struct Scope {
    std::string file;
    std::unordered_map<std::string, SceneObject*> byPath;  // "/Root/Child"
    std::vector<SceneObject*> nodes;                       // pre-order, for {"node": k}
  };
  struct Name {
    Scope* scope;
    std::string path;
  };
  struct Pending {
    Component* component;
    const TypeInfo* type;
    const nlohmann::json* data;
    Scope* scope;
    std::string path;  // the object, in its file
  };

  SceneObject& Build(const nlohmann::json& json, std::vector<Name> names, Transform* parent, Scene* scene,
                     int depth);
  SceneObject& Place(const nlohmann::json& json, std::vector<Name> names, Transform* parent, Scene* scene,
                     int depth);
  void ApplyObjectSettings(SceneObject& object, const nlohmann::json& json, const Name& where);
  void ApplyTransform(SceneObject& object, const nlohmann::json& json, const Name& where);
  void AddComponents(SceneObject& object, const nlohmann::json& list, const Name& where);
  SceneObject* FindOutside(std::string_view path) const;
  // The name an object entry will have (a placement without one takes its template's).
  std::string NameIn(const nlohmann::json& json);
  [[noreturn]] void Fail(const Name& where, const std::string& message) const;

  World& world_;
  AssetDatabase& assets_;
  std::deque<Scope> scopes_;
  std::vector<Pending> pending_;
  std::vector<SceneObject*> roots_;                   // top-level objects made, for roll-back
  std::vector<std::shared_ptr<Template>> templates_;  // their JSON is read in pass 2
  Scope* current_ = nullptr;
  Transform* topParent_ = nullptr;
  int nesting_ = 0;  // levels of "children" above the object being built  // objects made directly under it
                     // are the reader's roots
  const CloneTables* tables_ = nullptr;
  const Scene* excluded_ = nullptr;
};

}  // namespace engine
