/*
 * Turns live objects into JSON in two walks. Index first gives each object a number and a path;
 * Write then visits the same tree in the same order and hands components to ComponentToJson
 * together with the writer, whose Reference and Asset encode pointers. Indexing has to finish
 * first, because a field may point at an object written later. The numbering builds up in the
 * writer and nothing clears it, so each tree or scene needs a fresh one.
 */
#include "engine/scenes/ObjectTreeWriter.h"

#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ComponentJson.h"
#include "engine/reflect/FieldTypes.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

nlohmann::json Vector(const Vector3& v) {
  return {detail::FloatToJson(v.x), detail::FloatToJson(v.y), detail::FloatToJson(v.z)};
}

// Euler angles come back from the rotation with float noise (90 reads 90.00001); a saved file
// shows the angles a designer typed, so they are kept to a ten-thousandth of a degree.
float TidyAngle(float degrees) {
  float tidy = std::round(degrees * 1.0e4f) / 1.0e4f;
  // Rounding can reach a full turn: 359.99997 becomes 360 and is written as 0.
  if (tidy >= 360.0f) tidy -= 360.0f;
  return tidy == 0.0f ? 0.0f : tidy;  // no "-0"
}

nlohmann::json Angles(const Vector3& v) {
  return Vector(Vector3{TidyAngle(v.x), TidyAngle(v.y), TidyAngle(v.z)});
}

}  // namespace

void ObjectTreeWriter::Index(const SceneObject& object, const std::string& path) {
  // The number is the object's place in paths_, in pre-order: the first root is 0, its first child
  // 1, that child's own child 2, the root's second child 3. Same-named siblings share a path but
  // not a number.
  nodes_.emplace(&object, paths_.size());
  paths_.push_back(path);
  for (const auto& child : object.children()) Index(*child, path + "/" + child->name());
}

nlohmann::json ObjectTreeWriter::WriteObject(const SceneObject& root) {
  Index(root, "/" + root.name());
  return Write(root);
}

nlohmann::json ObjectTreeWriter::WriteScene(const Scene& scene) {
  // All roots are indexed before the first is written, so a reference from one root into a later
  // one counts as inside.
  for (const auto& root : scene.roots()) Index(*root, "/" + root->name());
  nlohmann::json objects = nlohmann::json::array();
  for (const auto& root : scene.roots()) objects.push_back(Write(*root));
  return {{"objects", std::move(objects)}};
}

nlohmann::json ObjectTreeWriter::Write(const SceneObject& object) {
  nlohmann::json out = nlohmann::json::object();
  out["name"] = object.name();
  if (object.tag() != "Untagged") out["tag"] = object.tag();
  if (object.layer() != 0) out["layer"] = object.layer();
  if (!object.activeSelf()) out["active"] = false;
  const Transform& t = object.transform();
  nlohmann::json transform = nlohmann::json::object();
  transform["position"] = Vector(t.localPosition());
  // A clone takes the quaternion as it is; the Euler form would pass through TidyAngle and lose
  // precision.
  if (mode_ == Mode::Clone) {
    const Quaternion& q = t.localRotation();
    transform["localRotation"] = {q.x, q.y, q.z, q.w};
  } else {
    transform["rotation"] = Angles(t.localEulerAngles());
  }
  transform["scale"] = Vector(t.localScale());
  out["transform"] = std::move(transform);

  nlohmann::json components = nlohmann::json::array();
  for (const auto& component : object.components()) {
    // The Transform is in the component list too, but was written above under its own key.
    if (dynamic_cast<const Transform*>(component.get())) continue;
    const TypeInfo* type = TypeRegistry::Instance().TypeOf(*component);
    if (!type || type->type() != std::type_index(typeid(*component))) {
      Log::Warning("{}: the type is not registered, so copies and saved scenes leave it out",
                   component->Describe());
      continue;
    }
    components.push_back(ComponentToJson(*component, *this));
  }
  if (!components.empty()) out["components"] = std::move(components);

  if (object.childCount() > 0) {
    nlohmann::json children = nlohmann::json::array();
    for (const auto& child : object.children()) children.push_back(Write(*child));
    out["children"] = std::move(children);
  }
  return out;
}

nlohmann::json ObjectTreeWriter::Reference(const Object& target) {
  const auto* component = dynamic_cast<const Component*>(&target);
  const SceneObject* object =
      component ? &component->gameObject() : dynamic_cast<const SceneObject*>(&target);
  if (!object) return nullptr;
  auto inside = nodes_.find(object);
  if (inside == nodes_.end() && mode_ == Mode::Clone) {
    // emplace keeps an existing entry, so a target met again reuses its handle: targets A, B, A
    // give 0, 1, 0.
    auto [at, added] = externals_.emplace(&target, tables_.objects.size());
    if (added) tables_.objects.emplace_back(const_cast<Object*>(&target));
    return {{"external", at->second}};
  }
  nlohmann::json out = {{"ref", inside == nodes_.end() ? object->Path() : paths_[inside->second]}};
  if (inside != nodes_.end() && mode_ == Mode::Clone) out["node"] = inside->second;
  // A Transform gets no "component" key, so a reference to it reads the same as one to its object.
  if (component && !dynamic_cast<const Transform*>(component)) {
    const TypeInfo* type = TypeRegistry::Instance().TypeOf(*component);
    out["component"] = type ? type->name() : component->TypeName();
    // Counts the earlier components that are of the target's type or derived from it. A target
    // that follows two such components gets index 2; index 0 is left out.
    std::size_t index = 0;
    for (const auto& other : object->components()) {
      if (other.get() == component) break;
      const TypeInfo* otherType = TypeRegistry::Instance().TypeOf(*other);
      if (type && otherType && otherType->IsA(*type)) ++index;
    }
    if (index > 0) out["index"] = index;
  }
  return out;
}

nlohmann::json ObjectTreeWriter::Asset(std::type_index type, const std::shared_ptr<void>& asset) {
  if (mode_ == Mode::Clone) {
    // Assets are not shared as objects are: each call appends an entry, and the handle is its
    // position.
    tables_.assets.push_back(asset);
    return {{"external", tables_.assets.size() - 1}};
  }
  auto name = assets_ ? assets_->NameOf(asset.get()) : std::nullopt;
  if (!name) {
    Log::Warning("an asset made at run time has no name to save; it is written as null");
    return nullptr;
  }
  return {{type == std::type_index(typeid(Template)) ? "template" : "asset", *name}};
}

}  // namespace engine
