#pragma once
// Between the reflection registry's values and script values.
#include <optional>
#include <string>

#include "engine/automation/ScriptValue.h"
#include "engine/reflect/FieldType.h"
#include "engine/reflect/Value.h"

namespace engine {

class Object;

// A reference prints as the path of the object it names (a component: its object's path).
std::string ObjectPathOf(const Object* object);

ScriptValue ToScriptValue(const Value& value);
// The whole value of a field, lists and records included.
ScriptValue ToScriptValue(const FieldType& type, const void* value);

// For writing: a script value in the reflection's terms. References arrive already resolved
// (the caller looks paths up in the world), so a ScriptObjectRef here converts to none.
Value ToReflectValue(const ScriptValue& value, const FieldType* type = nullptr);

}  // namespace engine
