#pragma once
// Reads, writes and calls the members a script TARGET names, in a live world. Every failure is
// an error message naming the part that was not found; nothing here throws to the caller.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/ScriptValue.h"
#include "engine/automation/TargetPath.h"

namespace engine {

class Component;
class SceneObject;
class TypeInfo;
class World;

struct TargetResult {
  std::optional<ScriptValue> value;  // get: the value; call: the result, when there is one
  std::string error;                 // empty on success
  bool ok() const { return error.empty(); }
};

class TargetResolver {
 public:
  explicit TargetResolver(World& world) : world_(world) {}

  TargetResult Get(const TargetPath& target);
  // Reads `valueText` as the kind the member has and writes it.
  TargetResult Set(const TargetPath& target, std::string_view valueText);
  // The last member names an operation; `argText` is its argument when given.
  TargetResult Call(const TargetPath& target, const std::optional<std::string>& argText);

  // The object part of a target (inactive objects too for paths; tags and types find active ones).
  SceneObject* FindObject(const TargetPath& target, std::string& error) const;
  // An object by path in the loaded scenes, survive-load objects included; inactive ones too.
  SceneObject* FindByPath(std::string_view path) const;
  // The first component of `type` on the object (its `index`-th with an index).
  static Component* FindComponent(const SceneObject& object, const TypeInfo& type, std::size_t index = 0);

  World& world() const { return world_; }

  // Why a type name finds nothing: unknown, or a short name that several namespaces share.
  static std::string UnknownTypeMessage(std::string_view name);

 private:
  World& world_;
};

}  // namespace engine
