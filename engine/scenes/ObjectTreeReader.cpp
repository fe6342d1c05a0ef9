/*
 * Turns scene JSON into live objects in two passes. AddObject creates the tree with its components
 * and queues each component's JSON in pending_; ReadFields then fills the fields, so that a
 * reference may point at an object further down. Each file or placed template gets a scope that
 * maps its own paths and node numbers to objects, and references are looked up in the scope of the
 * JSON that holds them. Errors are thrown, and RollBack then removes what was built. The JSON
 * passed in has to live until ReadFields is done, as the queue points into it.
 */
#include "engine/scenes/ObjectTreeReader.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/ComponentJson.h"
#include "engine/reflect/MemberPath.h"
#include "engine/reflect/ReflectError.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// Placements at depths 0 to 15 are built and one at depth 16 is refused, which ends the recursion
// of a template that places itself among its children.
constexpr int kMaxTemplateDepth = 16;
// Deeper trees are refused: building one is recursive, and no level needs this many.
constexpr int kMaxNesting = 256;

std::optional<Vector3> ReadVector3(const nlohmann::json& j) {
  if (!j.is_array() || j.size() != 3) return std::nullopt;
  for (const auto& c : j)
    if (!c.is_number()) return std::nullopt;
  return Vector3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// "Body/Wheel:Kestrel::Wheel" splits at the first single colon; the "::" of a namespace never does.
std::size_t OverrideColon(const std::string& key) {
  // In the key above, the colon at 10 is followed by 'K' and is the split. In "Kestrel::Wheel" the
  // colon at 7 is followed by another, the search goes on from 9 and finds none, so the whole key
  // is a type name.
  for (std::size_t at = key.find(':'); at != std::string::npos; at = key.find(':', at + 2))
    if (at + 1 >= key.size() || key[at + 1] != ':') return at;
  return std::string::npos;
}

std::string ChildPath(const std::string& parent, const std::string& name) {
  return parent + "/" + name;
}

}  // namespace

ObjectTreeReader::ObjectTreeReader(World& world, AssetDatabase& assets) : world_(world), assets_(assets) {}
ObjectTreeReader::~ObjectTreeReader() = default;

int ObjectTreeReader::BeginFile(std::string file) {
  // Names and queued entries keep pointers to scopes while further placements add more, so scopes_
  // must not move its elements when it grows.
  scopes_.push_back(Scope{std::move(file), {}, {}});
  return static_cast<int>(scopes_.size()) - 1;
}

void ObjectTreeReader::Fail(const Name& where, const std::string& message) const {
  throw SceneError(where.scope->file + ": object '" + where.path + "': " + message);
}

SceneObject& ObjectTreeReader::AddObject(const nlohmann::json& json, int file, Transform* parent,
                                         Scene* scene) {
  Scope& scope = scopes_.at(static_cast<std::size_t>(file));
  // Build compares each parent with this one to tell a top object from a nested one; the top
  // objects are those that RollBack destroys.
  topParent_ = parent;
  // Reset because an exception in an earlier build skips the decrement and leaves the count
  // raised.
  nesting_ = 0;
  return Build(json, {Name{&scope, "/" + NameIn(json)}}, parent, scene, 0);
}

// Finds an object's name before the object exists, since paths are made ahead of building. A
// placement without a name takes that of its template's root; where no name is found, "?" keeps
// the path printable for error messages.
std::string ObjectTreeReader::NameIn(const nlohmann::json& json) {
  if (!json.is_object()) return "?";
  if (json.contains("name") && json["name"].is_string()) return json["name"].get<std::string>();
  if (json.contains("template") && json["template"].is_string())
    if (auto placed = assets_.TryLoad<Template>(json["template"].get<std::string>()))
      return NameIn(placed->root);
  return "?";
}

SceneObject& ObjectTreeReader::Build(const nlohmann::json& json, std::vector<Name> names, Transform* parent,
                                     Scene* scene, int depth) {
  const Name where = names.front();
  if (!json.is_object()) Fail(where, "an object must be a JSON object");
  if (json.contains("template")) return Place(json, std::move(names), parent, scene, depth);

  static const char* const kKeys[] = {"name",      "tag",        "layer",    "active",
                                      "transform", "components", "children", "comment"};
  for (auto it = json.begin(); it != json.end(); ++it)
    if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }) ==
        std::end(kKeys))
      Fail(where, "unknown key '" + it.key() + "'");
  if (!json.contains("name") || !json["name"].is_string())
    Fail(where, "every object needs a \"name\" string");

  const std::string& name = json["name"].get_ref<const std::string&>();
  // The length is given because a plain literal would end at its NUL.
  if (name.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
    // Quoted as JSON, so that a NUL or a broken UTF-8 sequence prints as an escape.
    const std::string quoted =
        nlohmann::json(where.path).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    Log::Warning("{}: object {}: a name with '/' or a NUL character cannot be reached by a path",
                 where.scope->file, quoted);
  }
  SceneObject& object = parent ? world_.CreateObject(name, parent) : world_.CreateObject(name, *scene);
  // Registered before anything can fail, so that a roll-back finds it.
  if (parent == topParent_) roots_.push_back(&object);
  // An object inside a placed template has one path per scope. emplace keeps the first of two
  // siblings with the same path, while nodes takes both. Parents come before children there: a
  // root is 0, its first child 1, that child's child 2 and the root's second child 3.
  for (const Name& n : names) {
    n.scope->byPath.emplace(n.path, &object);
    n.scope->nodes.push_back(&object);
  }
  ApplyObjectSettings(object, json, where);
  if (json.contains("transform")) ApplyTransform(object, json["transform"], where);
  if (json.contains("components")) AddComponents(object, json["components"], where);
  if (json.contains("children")) {
    const auto& children = json["children"];
    if (!children.is_array()) Fail(where, "\"children\" must be a list");
    // The top object has nesting_ 0, so an object at 255 may hold an empty list but no children,
    // which allows 256 levels. Placed templates count on in the same tally. The message names the
    // first part of the path, "/A" for "/A/B/C", since the full one would be very long.
    if (!children.empty() && nesting_ + 1 >= kMaxNesting)
      Fail(Name{where.scope, where.path.substr(0, where.path.find('/', 1))},
           fmt::format("objects nest more than {} levels deep under it", kMaxNesting));
    ++nesting_;
    for (const auto& child : children) {
      const std::string childName = NameIn(child);
      std::vector<Name> childNames;
      for (const Name& n : names) childNames.push_back(Name{n.scope, ChildPath(n.path, childName)});
      Build(child, std::move(childNames), &object.transform(), scene, depth);
    }
    --nesting_;
  }
  return object;
}

// Builds the template's tree first and then lays the placement's name, settings, transform and
// overrides over it, so that what the placement gives wins and object settings it leaves out stay
// as the template has them.
SceneObject& ObjectTreeReader::Place(const nlohmann::json& json, std::vector<Name> names, Transform* parent,
                                     Scene* scene, int depth) {
  const Name where = names.front();
  if (depth >= kMaxTemplateDepth)
    Fail(where, "templates placed inside each other too deeply (a template places itself?)");
  static const char* const kKeys[] = {"template", "name",      "tag",       "layer",
                                      "active",   "transform", "overrides", "comment"};
  for (auto it = json.begin(); it != json.end(); ++it)
    if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }) ==
        std::end(kKeys))
      Fail(where, "unknown key '" + it.key() + "' in a template placement");
  if (!json["template"].is_string()) Fail(where, "\"template\" must name a template (\"templates/Station\")");
  const std::string templateName = json["template"].get<std::string>();
  auto placed = assets_.TryLoad<Template>(templateName);
  if (!placed) Fail(where, "the template '" + templateName + "' does not exist or cannot be read");
  // Keeps the template alive: pending_ points into its JSON until ReadFields has run.
  templates_.push_back(placed);

  // The template's own references name its objects by its own paths; the placing file names
  // them under the placement.
  int inner = BeginFile(placed->file.empty() ? templateName : placed->file);
  Scope& scope = scopes_[static_cast<std::size_t>(inner)];
  const std::string rootName = placed->root.contains("name") && placed->root["name"].is_string()
                                   ? placed->root["name"].get<std::string>()
                                   : std::string("?");
  names.push_back(Name{&scope, "/" + rootName});
  // The placement's own name goes first so that errors in the placing file read naturally.
  std::vector<Name> buildNames;
  // The template's scope stands in front, so Build reports errors against the template's file and
  // its components look up references there. A Station placed as Stop under City is "/Station" in
  // the template's scope and "/City/Stop" in the placing file's. The loop stops before the last
  // entry of names, which is this same one.
  buildNames.push_back(Name{&scope, "/" + rootName});
  for (std::size_t i = 0; i + 1 < names.size(); ++i) buildNames.push_back(names[i]);
  SceneObject& object = Build(placed->root, std::move(buildNames), parent, scene, depth + 1);

  if (json.contains("name")) {
    if (!json["name"].is_string()) Fail(where, "\"name\" must be a string");
    // Changes the object alone: the placing file's path already has this name through NameIn, and
    // the template's scope keeps the template's own.
    object.set_name(json["name"].get<std::string>());
  }
  ApplyObjectSettings(object, json, where);
  if (json.contains("transform")) ApplyTransform(object, json["transform"], where);

  if (json.contains("overrides")) {
    const auto& overrides = json["overrides"];
    if (!overrides.is_object())
      Fail(where, "\"overrides\" must be an object of \"[Child/Path:]Type\": {fields}");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
      const std::string& key = it.key();
      const auto colon = OverrideColon(key);
      const std::string childPath = colon == std::string::npos ? "" : key.substr(0, colon);
      const std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
      SceneObject* target = childPath.empty() ? &object : object.Find(childPath);
      const Name at{where.scope, childPath.empty() ? where.path : ChildPath(where.path, childPath)};
      if (!target)
        Fail(at, "the override names no object '" + childPath + "' in template '" + templateName + "'");
      const TypeInfo* type = TypeRegistry::Instance().FindByName(typeName);
      Component* component = type ? FindComponentByTypeName(*target, typeName) : nullptr;
      if (type == TypeRegistry::Instance().Find<SceneObject>() || !component)
        Fail(at, "the override names no component '" + typeName + "' on it");
      // Queued behind the template's own components, so ReadFields applies it after them. The
      // scope is that of the placing file, so references inside an override use that file's paths.
      pending_.push_back(
          Pending{component, TypeRegistry::Instance().TypeOf(*component), &it.value(), where.scope, at.path});
    }
  }
  return object;
}

void ObjectTreeReader::ApplyObjectSettings(SceneObject& object, const nlohmann::json& json,
                                           const Name& where) {
  if (json.contains("tag")) {
    if (!json["tag"].is_string()) Fail(where, "\"tag\" must be a string");
    object.set_tag(json["tag"].get<std::string>());
  }
  if (json.contains("layer")) {
    const auto& layer = json["layer"];
    int index = -1;
    if (layer.is_number_integer())
      index = layer.get<int>();
    else if (layer.is_string())
      index = world_.layers().NameToLayer(layer.get<std::string>());
    if (!Layers::ValidLayer(index)) Fail(where, "unknown layer " + layer.dump());
    object.set_layer(index);
  }
  if (json.contains("active")) {
    if (!json["active"].is_boolean()) Fail(where, "\"active\" must be true or false");
    object.SetActive(json["active"].get<bool>());
  }
}

void ObjectTreeReader::ApplyTransform(SceneObject& object, const nlohmann::json& json, const Name& where) {
  if (!json.is_object()) Fail(where, "\"transform\" must be an object");
  Transform& t = object.transform();
  // nlohmann::json walks its keys in alphabetical order, so with both present "rotation" is
  // applied after "localRotation".
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    if (key == "localRotation") {  // exact quaternion [x, y, z, w], written by in-memory clones
      const auto& q = it.value();
      if (!q.is_array() || q.size() != 4 ||
          !std::all_of(q.begin(), q.end(), [](const auto& c) { return c.is_number(); }))
        Fail(where, "transform \"localRotation\" must be [x, y, z, w]");
      Quaternion r;
      r.x = q[0].get<float>();
      r.y = q[1].get<float>();
      r.z = q[2].get<float>();
      r.w = q[3].get<float>();
      t.set_localRotation(r);
      continue;
    }
    auto v = ReadVector3(it.value());
    if (!v) Fail(where, "transform \"" + key + "\" must be [x, y, z], found " + it.value().dump());
    if (key == "position")
      t.set_localPosition(*v);
    else if (key == "rotation")
      t.set_localEulerAngles(*v);
    else if (key == "scale")
      t.set_localScale(*v);
    else
      Fail(where, "unknown transform key '" + key + "' (position, rotation, scale)");
  }
}

void ObjectTreeReader::AddComponents(SceneObject& object, const nlohmann::json& list, const Name& where) {
  if (!list.is_array()) Fail(where, "\"components\" must be a list");
  for (const auto& entry : list) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
      Fail(where, "every component needs a \"type\" string");
    const std::string typeName = entry["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Instance().FindByName(typeName);
    if (!type || type->kind() != TypeInfo::Kind::Component)
      Fail(where, "unknown component type '" + typeName + "'");
    if (!type->canCreate())
      Fail(where, "component type '" + typeName +
                      "' cannot be added from a file (the transform is set by \"transform\")");
    Component& component = type->Create(object);
    pending_.push_back(Pending{&component, type, &entry, where.scope, where.path});
  }
}

void ObjectTreeReader::ReadFields() {
  for (const Pending& p : pending_) {
    // ResolveReference looks in this scope before searching elsewhere, so it has to change with
    // each entry. One component can come up twice, first with its template's scope and then with
    // that of an override.
    current_ = p.scope;
    try {
      ComponentFromJson(*p.component, *p.type, *p.data, *this);
    } catch (const ReflectError& e) {
      throw SceneError(p.scope->file + ": object '" + p.path + "', " + p.type->name() +
                       (e.path().empty() ? "" : " field '" + e.path() + "'") + ": " + e.reason());
    }
  }
  current_ = nullptr;
  pending_.clear();
}

void ObjectTreeReader::RollBack() {
  // Newest first: a root made later may sit under one made earlier only through a parent given
  // by the caller, and destroying an object takes its children with it.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
    Ref<SceneObject> alive(*it);
    if (alive) world_.DestroyImmediate(**it);
  }
  roots_.clear();
  pending_.clear();
}

SceneObject* ObjectTreeReader::FindOutside(std::string_view path) const {
  if (path.empty() || path.front() != '/') return nullptr;
  path.remove_prefix(1);
  // For "/City/Stop/Door" the root is "City" and the rest "Stop/Door"; for "/City" the rest is
  // empty and the root itself is the result.
  const auto slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const auto& scene : world_.scenes()) {
    if (scene.get() == excluded_) continue;
    for (const auto& root : scene->roots()) {
      if (root->name() != rootName) continue;
      SceneObject* found = rest.empty() ? root.get() : root->Find(rest);
      // A root of the right name that lacks the rest of the path does not end the search, as
      // another root may share its name.
      if (found) return found;
    }
  }
  return nullptr;
}

// An "external" index is answered from the clone tables alone. Otherwise the node number is tried,
// then the path in the current scope, and last the world's scenes; null means that nothing fits. A
// reference without "external" must have a "ref" key, since reading a missing key of a const JSON
// object is undefined.
Object* ObjectTreeReader::ResolveReference(const nlohmann::json& reference) {
  if (reference.contains("external")) {
    if (!tables_ || !reference["external"].is_number_unsigned()) return nullptr;
    const auto index = reference["external"].get<std::size_t>();
    return index < tables_->objects.size() ? tables_->objects[index].get() : nullptr;
  }
  if (!reference["ref"].is_string()) return nullptr;
  const std::string path = reference["ref"].get<std::string>();
  SceneObject* object = nullptr;
  if (current_) {
    // The number tells apart siblings that share a path; when it is out of range, the path
    // decides.
    if (reference.contains("node") && reference["node"].is_number_unsigned()) {
      const auto node = reference["node"].get<std::size_t>();
      if (node < current_->nodes.size()) object = current_->nodes[node];
    }
    if (!object)
      if (auto found = current_->byPath.find(path); found != current_->byPath.end()) object = found->second;
  }
  if (!object) object = FindOutside(path);
  if (!object || !reference.contains("component")) return object;

  if (!reference["component"].is_string()) return nullptr;
  const TypeInfo* wanted = TypeRegistry::Instance().FindByName(reference["component"].get<std::string>());
  if (!wanted) return nullptr;
  std::size_t index = reference.contains("index") && reference["index"].is_number_unsigned()
                          ? reference["index"].get<std::size_t>()
                          : 0;
  for (const auto& component : object->components()) {
    const TypeInfo* type = TypeRegistry::Instance().TypeOf(*component);
    // The count goes down on matches alone, because && stops early. For index 1 and the components
    // Transform, Wheel, Wheel, the first Wheel tests 1 and leaves 0, and the second tests 0 and is
    // returned. Types derived from the wanted one count as well.
    if (type && type->IsA(*wanted) && index-- == 0) return component.get();
  }
  return nullptr;
}

std::shared_ptr<void> ObjectTreeReader::LoadAsset(std::type_index type, const nlohmann::json& reference) {
  if (reference.contains("external")) {
    if (!tables_ || !reference["external"].is_number_unsigned()) return nullptr;
    const auto index = reference["external"].get<std::size_t>();
    // The same shared pointer is handed out, so original and clone share the asset; an index past
    // the table gives null.
    return index < tables_->assets.size() ? tables_->assets[index] : nullptr;
  }
  const auto& name = reference.contains("asset") ? reference["asset"] : reference["template"];
  if (!name.is_string()) return nullptr;
  return assets_.TryLoad(type, name.get<std::string>());
}

}  // namespace engine
