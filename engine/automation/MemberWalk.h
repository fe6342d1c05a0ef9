#pragma once
// One walk along the members of a target, from a scene object through components, fields,
// nested records, list indices and references, ending in a read, a write or a call.
//
// Field values are only reachable inside the reflection's read and write callbacks, so the walk
// recurses through them; a write goes through Field::Write so that properties run their setters
// on the way back out.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/ScriptValue.h"
#include "engine/automation/TargetPath.h"
#include "engine/automation/TargetResolver.h"

namespace engine {

class Component;
class Field;
class Object;
class FieldType;
class SceneObject;
class TypeInfo;

class MemberWalk {
 public:
  enum class Mode { Get, Set, Call };

  MemberWalk(TargetResolver& resolver, const std::vector<MemberStep>& steps, Mode mode)
      : resolver_(resolver), steps_(steps), mode_(mode) {}

  std::string_view valueText;          // Set
  std::optional<std::string> argText;  // Call

  TargetResult FromObject(SceneObject& object);

 private:
  // `direct`: the object was reached through a reference, so its own members ("name",
  // "active") may be named without "SceneObject." first.
  void ObjectNode(SceneObject& object, std::size_t i, bool direct);
  void ObjectMember(SceneObject& object, std::size_t i);
  void ComponentNode(Component& component, const TypeInfo* type, std::size_t i);
  void FieldNode(const Field& field, void* owner, std::size_t i, bool writable);
  void ValueNode(const FieldType& type, void* value, const std::vector<long long>& indices, std::size_t k,
                 std::size_t i, bool writable);
  // The parts of a value step: an index into a list, the value the path ends at (read, called or
  // written), and one component of a vector ("position.y"; false when the step is not one).
  void ElementNode(const FieldType& type, void* value, const std::vector<long long>& indices, std::size_t k,
                   std::size_t i, bool writable);
  void LastValue(const FieldType& type, void* value, std::size_t i, bool writable);
  bool VectorComponentNode(const FieldType& type, void* value, std::size_t i, bool writable);
  void Follow(engine::Object* target, std::size_t i);
  void Invoke(Component& component, const TypeInfo& type, std::size_t i);

  // Built-in members whose value is computed (the object's name, a transform's position): `get`
  // reads the value, `set` (empty when read-only) writes it back. Steps after it may name a
  // vector component ("position.y").
  using ComputedSet = std::function<bool(const ScriptValue&)>;
  void Computed(std::size_t i, const std::string& name, const ScriptValue& current, const ComputedSet& set);
  bool TransformMember(Component& component, std::size_t i);

  bool Fail(std::string message);
  std::string Walked(std::size_t i) const;  // the members up to step i, for messages

  TargetResolver& resolver_;
  const std::vector<MemberStep>& steps_;
  Mode mode_;
  TargetResult result_;
};

}  // namespace engine
