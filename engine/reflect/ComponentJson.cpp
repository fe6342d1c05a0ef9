/*
 * Converts a component to and from JSON by walking the fields its TypeInfo registers. Each field's
 * own type does the value conversion, with the writer or reader passed through to it.
 */
#include "engine/reflect/ComponentJson.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/reflect/ReflectError.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

nlohmann::json ComponentToJson(const Component& component, JsonWriter& writer) {
  nlohmann::json out = nlohmann::json::object();
  const TypeInfo* type = TypeRegistry::Instance().TypeOf(component);
  out["type"] = type ? type->name() : component.TypeName();
  // An unregistered component is written with its type name alone.
  if (!type) return out;
  type->ForEachField(type->Cast(component), [&](const Field& field, const void* owner) {
    if (field.readOnly()) return;
    if (field.name() == "enabled" && field.type().kind() == FieldType::Kind::Bool) {
      // Only false is written, so in the output a missing "enabled" stands for an enabled
      // behaviour.
      if (const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
          behaviour && !behaviour->enabled())
        out["enabled"] = false;
      return;
    }
    field.Read(owner, [&](const void* value) { out[field.name()] = field.type().ToJson(value, writer); });
  });
  return out;
}

void ComponentFromJson(Component& component, const TypeInfo& type, const nlohmann::json& json,
                       JsonReader& reader) {
  if (!json.is_object()) throw ReflectError("a component must be a JSON object");
  void* self = type.Cast(component);
  // Fields are set one at a time, so an error part-way leaves the earlier keys applied.
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (it.key() == "type") continue;
    // Starts from the component again for every key, because FindField is handed this variable and
    // Write uses it afterwards.
    void* owner = self;
    const Field* field = type.FindField(it.key(), owner);
    if (!field) throw ReflectError("unknown field of " + type.name(), it.key());
    if (field->readOnly()) throw ReflectError("the field is read-only", it.key());
    try {
      field->Write(owner, [&](void* value) { field->type().FromJson(value, it.value(), reader); });
    } catch (const ReflectError& e) {
      // Adds this key to the error, so that a failure inside a nested value still tells which
      // field it came from.
      throw e.Within(it.key());
    }
  }
}

}  // namespace engine
