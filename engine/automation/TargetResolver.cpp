/*
 * Carries out get, set and call on a parsed target. Static members go through the StaticMembers
 * table and preferences through the Prefs store; for an object target FindObject locates the scene
 * object and a MemberWalk follows the member steps from there. Writes to statics and stored
 * preferences read the current value first, because its kind decides how the text is parsed.
 * Failures come back as text in TargetResult.
 */
#include "engine/automation/TargetResolver.h"

#include "engine/automation/MemberWalk.h"
#include "engine/automation/StaticMembers.h"
#include "engine/automation/ValueConvert.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// Each type a StoredValue can hold must convert to ScriptValue, or this does not compile.
ScriptValue FromStored(const StoredValue& stored) {
  return std::visit([](const auto& v) -> ScriptValue { return v; }, stored);
}

// ok() looks at the error text alone, so an empty message here would count as success.
TargetResult Failure(std::string error) {
  TargetResult result;
  result.error = std::move(error);
  return result;
}

TargetResult GetStatic(World& world, const std::string& name) {
  const StaticMembers::Entry* entry = StaticMembers::Find(name);
  if (!entry) return Failure(fmt::format("there is no static member '{}'", name));
  TargetResult result;
  result.value = ToScriptValue(entry->get(world));
  return result;
}

TargetResult SetStatic(World& world, const std::string& name, std::string_view text) {
  const StaticMembers::Entry* entry = StaticMembers::Find(name);
  if (!entry) return Failure(fmt::format("there is no static member '{}'", name));
  if (!entry->set) return Failure(fmt::format("static member '{}' is read-only", name));
  std::string error;
  // The getter runs first just to supply the kind: with a float member "3" is read as a float, and
  // with a string member as text. The current value is not otherwise used.
  auto parsed = ParseLike(ToScriptValue(entry->get(world)), text, &error);
  if (!parsed) return Failure(error);
  // The text had the right kind, but the setter may still refuse the value. The hint from
  // `accepts` is added when the member registered one.
  if (!entry->set(world, ToReflectValue(*parsed)))
    return Failure(fmt::format("static member '{}' does not accept {}{}", name, Print(*parsed),
                               entry->accepts ? " (expected " + entry->accepts(world) + ")" : ""));
  // Neither value nor error: success with nothing to print.
  return {};
}

TargetResult GetPref(World& world, const std::string& key) {
  auto stored = world.System<Prefs>().store().Find(key);
  if (!stored) return Failure(fmt::format("preference '{}' is missing", key));
  TargetResult result;
  result.value = FromStored(*stored);
  return result;
}

// A stored key keeps its type; a new one takes the type its text reads as.
TargetResult SetPref(World& world, const std::string& key, std::string_view text) {
  PrefStore& store = world.System<Prefs>().store();
  auto stored = store.Find(key);
  std::string error;
  std::optional<ScriptValue> value =
      stored ? ParseLike(FromStored(*stored), text, &error) : std::optional<ScriptValue>(ParseLoose(text));
  if (!value) return Failure(error);
  // Ints, floats and strings have their own setters. Other kinds fall to the last branch, which
  // saves the text as it was typed, so a new key given true holds the string "true".
  bool written = false;
  if (const int* i = value->as<int>())
    written = store.SetInt(key, *i);
  else if (const float* f = value->as<float>())
    written = store.SetFloat(key, *f);
  else if (const std::string* s = value->as<std::string>())
    written = store.SetString(key, *s);
  else
    written = store.SetString(key, std::string(text));
  if (!written) return Failure(fmt::format("preference '{}' could not be written", key));
  return {};
}

}  // namespace

// Collects the registered types whose last name part equals `name`. With Kestrel::RaceManager and
// Other::RaceManager, "RaceManager" yields "Kestrel.RaceManager, Other.RaceManager".
std::string TargetResolver::UnknownTypeMessage(std::string_view name) {
  std::string candidates;
  for (const TypeInfo* type : TypeRegistry::Instance().types()) {
    const std::string& full = type->name();
    const std::size_t colons = full.rfind("::");
    if (colons == std::string::npos || std::string_view(full).substr(colons + 2) != name) continue;
    std::string dotted = full;
    for (std::size_t at = dotted.find("::"); at != std::string::npos; at = dotted.find("::", at))
      dotted.replace(at, 2, ".");
    candidates += (candidates.empty() ? "" : ", ") + dotted;
  }
  // The separator appears once a second candidate is added, so it serves as the test for two or
  // more.
  if (candidates.find(", ") != std::string::npos)
    return fmt::format("the type name '{}' is ambiguous: write one of {}", name, candidates);
  return fmt::format("there is no type named '{}'", name);
}

SceneObject* TargetResolver::FindByPath(std::string_view path) const {
  while (path.starts_with('/')) path.remove_prefix(1);
  // "/Canvas/Menu/Play" becomes root "Canvas" and rest "Menu/Play". "/Canvas" has no rest and
  // names the root itself.
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (const auto& scene : world_.scenes())
    for (const auto& root : scene->roots()) {
      if (root->name() != rootName) continue;
      if (rest.empty()) return root.get();
      // Roots may share a name, within a scene or across scenes, so a miss under one goes on to
      // the next instead of ending the search.
      if (SceneObject* found = root->Find(rest)) return found;
    }
  return nullptr;
}

Component* TargetResolver::FindComponent(const SceneObject& object, const TypeInfo& type, std::size_t index) {
  // The countdown happens just for matching components, since && skips it for the others. With
  // index 1 the first match lowers it to 0 and the second is returned.
  for (const auto& component : object.components())
    if (type.IsInstance(*component) && index-- == 0) return component.get();
  return nullptr;
}

SceneObject* TargetResolver::FindObject(const TargetPath& target, std::string& error) const {
  SceneObject* found = nullptr;
  switch (target.objectBy) {
    case TargetPath::ObjectBy::Path:
      found = FindByPath(target.object);
      break;
    case TargetPath::ObjectBy::Tag:
      found = world_.FindWithTag(target.object);
      break;
    case TargetPath::ObjectBy::Type: {
      const TypeInfo* type = TypeRegistry::Instance().FindByName(target.object);
      if (!type) {
        // Returns at once so that this more exact message is not replaced by the general one at
        // the end.
        error = UnknownTypeMessage(target.object);
        return nullptr;
      }
      // Depth first through every loaded scene, survive-load objects included.
      std::function<SceneObject*(SceneObject&)> search = [&](SceneObject& object) -> SceneObject* {
        // An inactive object closes off its whole branch; its children are not visited.
        if (!object.activeInHierarchy()) return nullptr;
        if (FindComponent(object, *type)) return &object;
        for (const auto& child : object.children())
          if (SceneObject* hit = search(*child)) return hit;
        return nullptr;
      };
      // The active scene first, so that a survive-loads object of the same type does not hide
      // the one the scene is about; then the other scenes, survive-loads ones included.
      for (const auto& root : world_.activeScene().roots())
        if (!found) found = search(*root);
      // The active scene is skipped here because its roots have just been searched. Once `found`
      // is set, the remaining rounds do nothing, so the first hit wins.
      for (const auto& scene : world_.scenes())
        if (scene.get() != &world_.activeScene())
          for (const auto& root : scene->roots())
            if (!found) found = search(*root);
      break;
    }
  }
  if (!found) error = fmt::format("there is no {}", target.DescribeObject());
  return found;
}

// Static and pref targets must branch off first: they carry a name but no object, so FindObject
// would have nothing to look up.
TargetResult TargetResolver::Get(const TargetPath& target) {
  if (target.kind == TargetPath::Kind::Static) return GetStatic(world_, target.name);
  if (target.kind == TargetPath::Kind::Pref) return GetPref(world_, target.name);
  std::string error;
  SceneObject* object = FindObject(target, error);
  if (!object) return Failure(error);
  MemberWalk walk(*this, target.members, MemberWalk::Mode::Get);
  return walk.FromObject(*object);
}

TargetResult TargetResolver::Set(const TargetPath& target, std::string_view valueText) {
  if (target.kind == TargetPath::Kind::Static) return SetStatic(world_, target.name, valueText);
  if (target.kind == TargetPath::Kind::Pref) return SetPref(world_, target.name, valueText);
  std::string error;
  SceneObject* object = FindObject(target, error);
  if (!object) return Failure(error);
  MemberWalk walk(*this, target.members, MemberWalk::Mode::Set);
  // The text must be in place before FromObject starts, as the constructor does not take it.
  walk.valueText = valueText;
  return walk.FromObject(*object);
}

// An absent argument and an empty one stay distinct, because the optional is handed on as it is.
TargetResult TargetResolver::Call(const TargetPath& target, const std::optional<std::string>& argText) {
  if (target.kind != TargetPath::Kind::Object)
    return Failure("only operations of scene objects' components can be called");
  std::string error;
  SceneObject* object = FindObject(target, error);
  if (!object) return Failure(error);
  MemberWalk walk(*this, target.members, MemberWalk::Mode::Call);
  walk.argText = argText;
  return walk.FromObject(*object);
}

}  // namespace engine
