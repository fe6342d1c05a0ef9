#pragma once
// A component's registered fields as the JSON object of a scene file:
// {"type": "Kestrel::RaceManager", "laps": 3, ..., "enabled": false}. "enabled" is written only
// for a disabled behaviour.
#include <nlohmann/json.hpp>

#include "engine/reflect/FieldType.h"

namespace engine {

class Component;
class TypeInfo;

nlohmann::json ComponentToJson(const Component& component, JsonWriter& writer);
// Sets every field the JSON names ("type" aside); fields it leaves out keep their values.
// Throws ReflectError naming the field for an unknown field or a value of the wrong kind.
void ComponentFromJson(Component& component, const TypeInfo& type, const nlohmann::json& json,
                       JsonReader& reader);

}  // namespace engine
