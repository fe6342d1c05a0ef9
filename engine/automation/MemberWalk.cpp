/*
 * Follows a member path from a scene object to one value or operation, then reads, sets or calls
 * it as mode_ says. steps_ holds the path, and the index i passed along is the next step to take.
 * ObjectNode picks a component or the object's own members; ComponentNode picks a field, operation
 * or computed member; ValueNode goes down through lists, records and references, and a reference
 * leads back to ObjectNode or ComponentNode. The outcome gathers in result_, where the first error
 * stays and later ones are dropped.
 */
#include "engine/automation/MemberWalk.h"

#include <fmt/format.h>

#include "engine/automation/ValueConvert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/ReflectError.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// "position.y", "color.a": one component of a vector-like value.
float* VectorComponent(ScriptValue& value, std::string_view name) {
  // The pointer returned leads into the caller's value, so it serves both to read and to change a
  // component, and is valid as long as that value is. An unknown name gives null.
  auto pick = [&](auto& v, std::initializer_list<std::pair<const char*, float*>> parts) -> float* {
    (void)v;
    for (const auto& [partName, part] : parts)
      if (name == partName) return part;
    return nullptr;
  };
  if (auto* v = std::get_if<Vector2>(&value.value)) return pick(*v, {{"x", &v->x}, {"y", &v->y}});
  if (auto* v = std::get_if<Vector3>(&value.value))
    return pick(*v, {{"x", &v->x}, {"y", &v->y}, {"z", &v->z}});
  if (auto* v = std::get_if<Vector4>(&value.value))
    return pick(*v, {{"x", &v->x}, {"y", &v->y}, {"z", &v->z}, {"w", &v->w}});
  if (auto* v = std::get_if<Quaternion>(&value.value))
    return pick(*v, {{"x", &v->x}, {"y", &v->y}, {"z", &v->z}, {"w", &v->w}});
  if (auto* v = std::get_if<Color>(&value.value))
    return pick(*v, {{"r", &v->r}, {"g", &v->g}, {"b", &v->b}, {"a", &v->a}});
  return nullptr;
}

// Names that belong to the scene object itself. A path that has already reached an object or
// component may use them without a prefix.
bool IsObjectMember(std::string_view name) {
  return name == "name" || name == "active" || name == "activeSelf" || name == "activeInHierarchy" ||
         name == "tag" || name == "layer" || name == "transform";
}

// Follows the base chain, so inherited members are listed too, after the type's own.
std::string MemberList(const TypeInfo& type) {
  std::string fields, operations;
  for (const TypeInfo* t = &type; t; t = t->base()) {
    for (const auto& f : t->fields()) fields += (fields.empty() ? "" : ", ") + f.name();
    for (const auto& o : t->operations()) operations += (operations.empty() ? "" : ", ") + o.name();
  }
  return fmt::format("fields: {}; operations: {}", fields.empty() ? "none" : fields,
                     operations.empty() ? "none" : operations);
}

// The argument text as the operation's parameter wants it ("an int", "a string", "an object").
std::optional<CallArg> ArgumentFor(const Operation& op, const std::string& text, TargetResolver& resolver,
                                   std::string& error) {
  // The kind is a descriptive phrase, searched for telling words; the first match wins, so the
  // order of these tests matters.
  const std::string& kind = op.argumentKind();
  // Quotes are optional: text that does not unquote is passed as it stands.
  if (kind.find("string") != std::string::npos) return CallArg(Unquote(text).value_or(text));
  if (kind.find("object") != std::string::npos || kind.find("reference") != std::string::npos) {
    // Tested before unquoting, so the bare word null is the empty reference, while a quoted one is
    // looked up as an object.
    if (text == "null") return CallArg(Ref<Object>());
    TargetPath path;
    std::string parseError;
    auto parsed = ParseTargetPath(Unquote(text).value_or(text), parseError);
    SceneObject* object = parsed ? resolver.FindObject(*parsed, parseError) : nullptr;
    if (!object) {
      error = fmt::format("argument of '{}': {}", op.name(), parseError);
      return std::nullopt;
    }
    return CallArg(Ref<Object>(object));
  }
  ScriptValue loose = ParseLoose(text);
  // An enum name travels as a string; a number for the same parameter takes the general conversion
  // below.
  if (kind.find("value of") != std::string::npos && loose.is<std::string>())  // an enum by name
    return CallArg(*loose.as<std::string>());
  return ToReflectValue(loose).ToCallArg();
}

}  // namespace

// The first error is nearest to the cause, so a later one does not replace it. Returning false
// lets a setter refuse a value and explain why in one statement.
bool MemberWalk::Fail(std::string message) {
  if (result_.error.empty()) result_.error = std::move(message);
  return false;
}

// Rebuilds the path up to and including step i for messages: for steps a, b[2] and c, i = 1 gives
// "a.b[2]". An i past the end gives the whole path.
std::string MemberWalk::Walked(std::size_t i) const {
  std::string text;
  for (std::size_t s = 0; s <= i && s < steps_.size(); ++s) {
    if (!text.empty()) text += '.';
    text += steps_[s].name;
    for (long long index : steps_[s].indices) text += fmt::format("[{}]", index);
  }
  return text;
}

// The walk starts with direct false, so a first step like "name" is not taken as the object's own
// member; it needs the SceneObject prefix.
TargetResult MemberWalk::FromObject(SceneObject& object) {
  ObjectNode(object, 0, false);
  return result_;
}

// direct says that the object was reached through a component or reference, where its own members
// may be named without a prefix. A path that ends here reads as the object itself, but cannot be
// set or called.
void MemberWalk::ObjectNode(SceneObject& object, std::size_t i, bool direct) {
  if (i == steps_.size()) {
    if (mode_ == Mode::Get)
      result_.value = ScriptObjectRef{object.Path()};
    else
      Fail(fmt::format("name a member of {} (PATH:Type.member)", object.Path()));
    return;
  }
  const MemberStep& step = steps_[i];
  if ((step.name == "SceneObject" || step.name == "GameObject") && step.indices.empty())
    return ObjectMember(object, i + 1);
  if (direct && IsObjectMember(step.name)) return ObjectMember(object, i);

  // A type name may be dotted ("Kestrel.SoundManager"): the shortest run of steps that names a type.
  std::string name;
  // For Kestrel.SoundManager.volume this tries "Kestrel", then "Kestrel.SoundManager", and
  // continues at volume once a type is found. An index after the type name chooses among several
  // components of that type, counting from 0.
  for (std::size_t j = i; j < steps_.size(); ++j) {
    name += (j > i ? "." : "") + steps_[j].name;
    const std::size_t index = steps_[j].indices.empty() ? 0 : static_cast<std::size_t>(steps_[j].indices[0]);
    if (steps_[j].indices.size() > 1 || (!steps_[j].indices.empty() && steps_[j].indices[0] < 0))
      return void(Fail(fmt::format("'{}' takes one component index", Walked(j))));
    const TypeInfo* type = TypeRegistry::Instance().FindByName(name);
    // Transform works even when the registry does not know it; ComponentNode accepts a null type
    // and handles the transform's members itself.
    if (!type && name == "Transform") {
      if (index != 0) return void(Fail(fmt::format("{} has one Transform", object.Path())));
      return ComponentNode(object.transform(), TypeRegistry::Instance().TypeOf(object.transform()), j + 1);
    }
    if (!type) {
      // An index can only close a type name, so an indexed step that completes no type ends the
      // search.
      if (!steps_[j].indices.empty()) break;
      continue;
    }
    Component* component = TargetResolver::FindComponent(object, *type, index);
    if (!component)
      return void(Fail(index ? fmt::format("{} has no {} component number {}", object.Path(), name, index)
                             : fmt::format("{} has no {} component", object.Path(), name)));
    // The walk goes on with the type registered for the component found, not the type named in the
    // path, so its own members count.
    return ComponentNode(*component, TypeRegistry::Instance().TypeOf(*component), j + 1);
  }
  Fail(fmt::format("{} (on {})", TargetResolver::UnknownTypeMessage(step.name), object.Path()));
}

// The object's own members do not go through the type registry. Each is a current value plus an
// optional setter given to Computed, which finishes with the setter before it returns, so the
// setters may capture by reference.
void MemberWalk::ObjectMember(SceneObject& object, std::size_t i) {
  if (i == steps_.size()) {
    if (mode_ == Mode::Get)
      result_.value = ScriptObjectRef{object.Path()};
    else
      Fail("name a member of SceneObject (name, active, activeInHierarchy, tag, layer)");
    return;
  }
  const std::string& name = steps_[i].name;
  if (name == "name")
    return Computed(i, name, object.name(), [&](const ScriptValue& v) {
      object.set_name(*v.as<std::string>());
      return true;
    });
  if (name == "active" || name == "activeSelf")
    return Computed(i, name, object.activeSelf(), [&](const ScriptValue& v) {
      object.SetActive(*v.as<bool>());
      return true;
    });
  // A null setter makes Computed report the member as read-only.
  if (name == "activeInHierarchy") return Computed(i, name, object.activeInHierarchy(), nullptr);
  if (name == "tag")
    return Computed(i, name, object.tag(), [&](const ScriptValue& v) {
      object.set_tag(*v.as<std::string>());
      return true;
    });
  if (name == "layer")
    return Computed(i, name, object.layer(), [&](const ScriptValue& v) {
      // Fail records this specific reason and returns false; Computed then sees that an error
      // exists and does not add its general one.
      if (!v.is<int>() || *v.as<int>() < 0 || *v.as<int>() > 31) return Fail("a layer is 0..31");
      object.set_layer(*v.as<int>());
      return true;
    });
  if (name == "transform")
    return ComponentNode(object.transform(), TypeRegistry::Instance().TypeOf(object.transform()), i + 1);
  Fail(fmt::format("SceneObject has no member '{}' (name, active, activeInHierarchy, tag, layer)", name));
}

// Handles members that are reached through a getter and setter instead of memory. It works on a
// copy, with part pointing at one component of it. Setting position.y to 5 on (1, 2, 3) changes
// the copy to (1, 5, 3) and passes the whole vector to set.
void MemberWalk::Computed(std::size_t i, const std::string& name, const ScriptValue& current,
                          const ComputedSet& set) {
  const MemberStep& step = steps_[i];
  if (!step.indices.empty()) return void(Fail(fmt::format("'{}' is not a list", name)));
  ScriptValue value = current;
  float* part = nullptr;
  if (i + 1 < steps_.size()) {
    // Just one more step may follow, without an index, and it must name a component of the value:
    // position.y works, position.y.z does not.
    part = i + 2 == steps_.size() && steps_[i + 1].indices.empty()
               ? VectorComponent(value, steps_[i + 1].name)
               : nullptr;
    if (!part) return void(Fail(fmt::format("'{}' has no member '{}'", Walked(i), steps_[i + 1].name)));
  }
  switch (mode_) {
    case Mode::Get:
      result_.value = part ? ScriptValue(*part) : value;
      return;
    case Mode::Call:
      Fail(fmt::format("'{}' is a value, not an operation", Walked(steps_.size() - 1)));
      return;
    case Mode::Set: {
      if (!set) return void(Fail(fmt::format("'{}' is read-only", Walked(steps_.size() - 1))));
      std::string error;
      // The current value serves as the pattern for reading the text, and the setters rely on this
      // when they unpack the type they expect.
      auto parsed = ParseLike(part ? ScriptValue(*part) : value, valueText, &error);
      if (!parsed) return void(Fail(error));
      if (part) {
        *part = static_cast<float>(parsed->number());
        // parsed held the single component until now; the setter wants the complete value.
        parsed = value;
      }
      // The general message is added only if the setter gave no reason of its own.
      if (!set(*parsed) && result_.error.empty())
        Fail(fmt::format("'{}' does not accept {}", Walked(i), valueText));
      return;
    }
  }
}

// Returns false when the component is not a Transform or the name is not one of its members, so
// that ComponentNode keeps looking. True means the step was dealt with, even if it ended in an
// error. A final parent step reads as an object or null, while further steps need a parent to
// exist.
bool MemberWalk::TransformMember(Component& component, std::size_t i) {
  auto* transform = dynamic_cast<Transform*>(&component);
  if (!transform) return false;
  const std::string& name = steps_[i].name;
  auto vector3 = [](const ScriptValue& v) { return *v.as<Vector3>(); };
  // In these setters the comma performs the write and then yields true, meaning accepted.
  if (name == "position")
    Computed(i, name, transform->position(),
             [&](const ScriptValue& v) { return transform->set_position(vector3(v)), true; });
  else if (name == "localPosition")
    Computed(i, name, transform->localPosition(),
             [&](const ScriptValue& v) { return transform->set_localPosition(vector3(v)), true; });
  else if (name == "eulerAngles")
    Computed(i, name, transform->eulerAngles(),
             [&](const ScriptValue& v) { return transform->set_eulerAngles(vector3(v)), true; });
  else if (name == "localEulerAngles")
    Computed(i, name, transform->localEulerAngles(),
             [&](const ScriptValue& v) { return transform->set_localEulerAngles(vector3(v)), true; });
  else if (name == "localScale")
    Computed(i, name, transform->localScale(),
             [&](const ScriptValue& v) { return transform->set_localScale(vector3(v)), true; });
  else if (name == "rotation")
    Computed(i, name, transform->rotation(),
             [&](const ScriptValue& v) { return transform->set_rotation(*v.as<Quaternion>()), true; });
  else if (name == "localRotation")
    Computed(i, name, transform->localRotation(),
             [&](const ScriptValue& v) { return transform->set_localRotation(*v.as<Quaternion>()), true; });
  else if (name == "lossyScale")
    Computed(i, name, transform->lossyScale(), nullptr);
  else if (name == "forward")
    Computed(i, name, transform->forward(), nullptr);
  else if (name == "right")
    Computed(i, name, transform->right(), nullptr);
  else if (name == "up")
    Computed(i, name, transform->up(), nullptr);
  else if (name == "childCount")
    Computed(i, name, static_cast<int>(transform->childCount()), nullptr);
  else if (name == "parent" && i + 1 == steps_.size())
    Computed(
        i, name,
        transform->parent() ? ScriptValue(ScriptObjectRef{ObjectPathOf(transform->parent())}) : ScriptNull{},
        nullptr);
  else if (name == "parent" && steps_[i].indices.empty()) {
    // Like a reference: the members after it are the parent object's.
    if (transform->parent())
      ObjectNode(transform->parent()->gameObject(), i + 1, true);
    else
      Fail(fmt::format("'{}' is a null reference", Walked(i)));
  } else
    return false;
  return true;
}

// The lookup order decides which meaning a name has: transform members, registered fields,
// operations, enabled, then the object's members and its other components. A field called "tag"
// thus hides the object's tag. type is null for an unregistered component, which still offers the
// parts that need no registration.
void MemberWalk::ComponentNode(Component& component, const TypeInfo* type, std::size_t i) {
  if (i == steps_.size()) {
    if (mode_ == Mode::Get)
      result_.value = ScriptObjectRef{component.gameObject().Path()};
    else
      Fail(fmt::format("name a member of {}", component.Describe()));
    return;
  }
  const MemberStep& step = steps_[i];
  if (TransformMember(component, i)) return;
  if (type) {
    void* owner = type->Cast(component);
    if (const Field* field = type->FindField(step.name, owner)) return FieldNode(*field, owner, i, true);
    // A fresh pointer makes the operation lookup start from the component itself, whatever the
    // field lookup did with owner.
    void* opOwner = type->Cast(component);
    if (type->FindOperation(step.name, opOwner)) {
      // An operation can only be called, and it must be the last step, without an index.
      if (mode_ != Mode::Call)
        return void(Fail(fmt::format("'{}' is an operation of {}; use call", step.name, type->name())));
      if (i + 1 != steps_.size() || !step.indices.empty())
        return void(Fail(fmt::format("'{}' is an operation and has no members", Walked(i))));
      return Invoke(component, *type, i);
    }
  }
  // Comes after the registered members, so a type's own "enabled" field takes precedence.
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component); behaviour && step.name == "enabled")
    return Computed(i, step.name, behaviour->enabled(), [behaviour](const ScriptValue& v) {
      behaviour->set_enabled(*v.as<bool>());
      return true;
    });
  // Past a reference, the next step may name the referenced object's members or components.
  if (IsObjectMember(step.name) || TypeRegistry::Instance().FindByName(step.name) || step.name == "Transform")
    return ObjectNode(component.gameObject(), i, true);
  // An unregistered component can still give its type name, so the message stays useful.
  const std::string typeName = type ? type->name() : component.TypeName();
  Fail(fmt::format("{} has no member '{}' ({})", typeName, step.name,
                   type ? MemberList(*type) : std::string("the type is not registered")));
}

// Chooses between the field's write and read access. A set goes through Write when the change
// lands in this field; otherwise the value is visited through Read with writable false. Setting a
// member behind a reference changes the other object and not this field, so that case uses Read
// too, and a read-only reference does not block it.
void MemberWalk::FieldNode(const Field& field, void* owner, std::size_t i, bool writable) {
  const MemberStep& step = steps_[i];
  // True when an index or another step follows, so the field is passed through rather than being
  // the goal.
  const bool more = i + 1 < steps_.size() || !step.indices.empty();
  const bool reference = field.type().kind() == FieldType::Kind::Reference;
  try {
    if (mode_ == Mode::Set && writable && !field.readOnly() && !(reference && more)) {
      field.Write(owner, [&](void* value) { ValueNode(field.type(), value, step.indices, 0, i + 1, true); });
    } else {
      field.Read(owner, [&](const void* value) {
        // Reads never write through this pointer; a write that reaches here is refused below.
        ValueNode(field.type(), const_cast<void*>(value), step.indices, 0, i + 1, false);
      });
      // Reported after the visit, so a mistake further along the path, such as an unknown member,
      // is the error that remains.
      if (mode_ == Mode::Set && field.readOnly() && result_.error.empty() && !(reference && more))
        Fail(fmt::format("'{}' is read-only", Walked(i)));
    }
  } catch (const std::exception& e) {
    // Exceptions from field access or conversion become an error that names the path, and do not
    // leave the walk.
    Fail(fmt::format("'{}': {}", Walked(i), e.what()));
  }
}

// k counts the indices already used of the step that named this value, and i is the step after it.
// Indices are used up first: in items[2].count the element is chosen before count is looked up.
void MemberWalk::ValueNode(const FieldType& type, void* value, const std::vector<long long>& indices,
                           std::size_t k, std::size_t i, bool writable) {
  if (!result_.error.empty()) return;
  if (k < indices.size()) return ElementNode(type, value, indices, k, i, writable);
  if (i == steps_.size()) return LastValue(type, value, i, writable);
  const std::size_t at = i == 0 ? 0 : i - 1;  // the step that named this value
  const MemberStep& step = steps_[i];
  switch (type.kind()) {
    case FieldType::Kind::Record: {
      const TypeInfo* record = type.record();
      void* owner = value;
      // writable is passed on to the record's fields, so a field inside a read-only record is not
      // written either.
      const Field* field = record ? record->FindField(step.name, owner) : nullptr;
      if (!field)
        return void(Fail(fmt::format("'{}' has no member '{}'{}", Walked(at), step.name,
                                     record ? " (" + MemberList(*record) + ")" : std::string())));
      return FieldNode(*field, owner, i, writable);
    }
    case FieldType::Kind::Reference: {
      // writable is not passed on here: the target is a separate object, and its own fields decide
      // whether they can be written.
      engine::Object* target = type.Target(value);
      if (!target) return void(Fail(fmt::format("'{}' is a null reference", Walked(at))));
      return Follow(target, i);
    }
    default:
      break;
  }
  // What remains are plain values, where the one possible further step is a vector or color
  // component.
  if (!VectorComponentNode(type, value, i, writable))
    Fail(fmt::format("'{}' ({}) has no member '{}'", Walked(at), type.Describe(), step.name));
}

// Takes one index per call: for grid[1][2], k is 0 and then 1, and the element type becomes the
// type of the next call. An index on something other than a list is an error.
void MemberWalk::ElementNode(const FieldType& type, void* value, const std::vector<long long>& indices,
                             std::size_t k, std::size_t i, bool writable) {
  const std::size_t at = i == 0 ? 0 : i - 1;
  if (type.kind() != FieldType::Kind::List) return void(Fail(fmt::format("'{}' is not a list", Walked(at))));
  const long long index = indices[k];
  const std::size_t size = type.Size(value);
  // Valid indices run from 0 to size - 1, so an empty list accepts none and a set cannot make a
  // list longer.
  if (index < 0 || static_cast<std::size_t>(index) >= size)
    return void(
        Fail(fmt::format("index {} is out of range for '{}' ({} elements)", index, Walked(at), size)));
  const auto element = static_cast<std::size_t>(index);
  // A set reaches the element through WriteElement; reads and calls get ReadElement and a value
  // marked as not writable.
  if (mode_ == Mode::Set && writable)
    type.WriteElement(value, element,
                      [&](void* e) { ValueNode(*type.element(), e, indices, k + 1, i, true); });
  else
    type.ReadElement(value, element, [&](const void* e) {
      ValueNode(*type.element(), const_cast<void*>(e), indices, k + 1, i, false);
    });
}

// The path ends at this value: a get converts it for the script, a call is an error, and a set
// parses the text according to the field's type.
void MemberWalk::LastValue(const FieldType& type, void* value, std::size_t i, bool writable) {
  const std::size_t at = i == 0 ? 0 : i - 1;
  switch (mode_) {
    case Mode::Get:
      result_.value = ToScriptValue(type, value);
      return;
    case Mode::Call:
      Fail(fmt::format("'{}' is a field, not an operation", Walked(at)));
      return;
    case Mode::Set:
      break;
  }
  if (!writable) return;  // FieldNode reports read-only members
  std::string error;
  Value newValue;
  if (type.kind() == FieldType::Kind::Reference) {
    // Unquoting comes first here, so null clears the reference with or without quotes. newValue
    // then stays a default Value.
    std::string text = Unquote(valueText).value_or(std::string(valueText));
    if (text != "null") {
      std::string parseError;
      auto path = ParseTargetPath(text, parseError);
      SceneObject* object = path ? resolver_.FindObject(*path, parseError) : nullptr;
      if (!object) return void(Fail(parseError));
      // The scene object itself is offered; type.Set decides whether the field takes it, and a
      // refusal is reported below.
      newValue = Value(static_cast<engine::Object*>(object));
    }
  } else if (type.kind() == FieldType::Kind::List || type.kind() == FieldType::Kind::Record) {
    return void(
        Fail(fmt::format("'{}' is {}; set its elements or fields one by one", Walked(at), type.Describe())));
  } else {
    // The present value tells ParseLike what kind of value to read, and the field's type then
    // guides the conversion back.
    auto parsed = ParseLike(ToScriptValue(type, value), valueText, &error);
    if (!parsed) return void(Fail(error));
    newValue = ToReflectValue(*parsed, &type);
  }
  if (!type.Set(value, newValue))
    Fail(fmt::format("'{}' ({}) does not accept {}", Walked(at), type.Describe(), valueText));
}

// True means that the step was dealt with, even when it failed; false lets ValueNode report an
// unknown member.
bool MemberWalk::VectorComponentNode(const FieldType& type, void* value, std::size_t i, bool writable) {
  // "position.y" on a vector field: read, change one component, write back.
  const MemberStep& step = steps_[i];
  // This is a converted copy, so a change to it reaches the field only through type.Set at the
  // end.
  ScriptValue current = ToScriptValue(type, value);
  if (!step.indices.empty() || i + 1 != steps_.size() || !VectorComponent(current, step.name)) return false;
  if (mode_ == Mode::Get) {
    result_.value = ScriptValue(*VectorComponent(current, step.name));
    return true;
  }
  if (mode_ == Mode::Call) {
    Fail(fmt::format("'{}' is a value, not an operation", Walked(i)));
    return true;
  }
  // No error is set here, because FieldNode reports the read-only field once its read returns.
  if (!writable) return true;
  std::string error;
  // The zero is merely a pattern that makes the text parse as a float; the component's present
  // value plays no part.
  auto parsed = ParseLike(ScriptValue(0.0f), valueText, &error);
  if (!parsed) {
    Fail(error);
    return true;
  }
  *VectorComponent(current, step.name) = static_cast<float>(parsed->number());
  if (!type.Set(value, ToReflectValue(current, &type)))
    Fail(fmt::format("'{}' could not be written", Walked(i)));
  return true;
}

// Goes on from a reference's target according to what the object really is, with i the first step
// after the reference. ValueNode comes here only when such a step exists; a path that ends at the
// reference is handled as a value.
void MemberWalk::Follow(engine::Object* target, std::size_t i) {
  if (auto* component = dynamic_cast<Component*>(target))
    return ComponentNode(*component, TypeRegistry::Instance().TypeOf(*component), i);
  if (auto* object = dynamic_cast<SceneObject*>(target)) return ObjectNode(*object, i, true);
  Fail(fmt::format("'{}' refers to something that has no members", Walked(i - 1)));
}

// ComponentNode has already found the operation by this name and checked that it is the last step,
// so op is used without a null check. The argument is checked and converted before anything runs,
// so a bad one has no effect on the component.
void MemberWalk::Invoke(Component& component, const TypeInfo& type, std::size_t i) {
  const std::string& name = steps_[i].name;
  void* owner = type.Cast(component);
  const Operation* op = type.FindOperation(name, owner);
  CallArg arg;
  if (op->arity() == 0 && argText) return void(Fail(fmt::format("operation '{}' takes no argument", name)));
  if (op->arity() == 1) {
    if (!argText)
      return void(Fail(fmt::format("operation '{}' needs an argument ({})", name, op->argumentKind())));
    std::string error;
    auto converted = ArgumentFor(*op, *argText, resolver_, error);
    if (!converted) return void(Fail(error));
    arg = std::move(*converted);
  }
  CallOutcome outcome;
  try {
    outcome = op->Invoke(owner, arg);
  } catch (const ReflectError& e) {
    // A ReflectError fails the script's call. Other exceptions, caught next, are reported to the
    // world instead and leave result_ without an error.
    return void(Fail(e.what()));
  } catch (const std::exception& e) {
    // The operation itself failed: like any handler, that is one logged error and the game goes on.
    component.world().ReportHookError(&component, name, e.what());
    return;
  }
  // An operation may return a routine to be run by its behaviour; the call starts it and does not
  // wait for it to finish.
  if (outcome.routine) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component))
      behaviour->StartRoutine(std::move(*outcome.routine));
  }
  // An operation that returns nothing leaves the result's value untouched.
  if (!outcome.result.empty()) result_.value = ToScriptValue(Value::FromCallArg(outcome.result));
}

}  // namespace engine
