/*
 * Converts values between the reflection types and ScriptValue. Reading a field recurses through
 * lists and records until it reaches single values, which go through the Value overload. The way
 * back handles single values alone: lists, records and references come out as an empty Value.
 * Enums keep their number both ways, with names attached for printing and parsing.
 */
#include "engine/automation/ValueConvert.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/EnumInfo.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {
namespace {

ScriptEnum EnumOf(const EnumInfo* info, std::int64_t value) {
  ScriptEnum e;
  e.value = static_cast<int>(value);
  // Without enum info the number doubles as the name, and `names` stays empty, leaving no value
  // names to parse against.
  e.name = info ? info->ToString(value) : std::to_string(value);
  if (info)
    for (const auto& [number, name] : info->values()) e.names.emplace_back(name, static_cast<int>(number));
  return e;
}

}  // namespace

// A null pointer fails both casts and so prints as "null", as does an Object that is neither a
// scene object nor a component.
std::string ObjectPathOf(const Object* object) {
  if (const auto* o = dynamic_cast<const SceneObject*>(object)) return o->Path();
  if (const auto* c = dynamic_cast<const Component*>(object)) return c->gameObject().Path();
  return "null";
}

ScriptValue ToScriptValue(const Value& value) {
  return std::visit(
      [](const auto& v) -> ScriptValue {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return ScriptNull{};
        } else if constexpr (std::is_same_v<T, EnumValue>) {
          return EnumOf(v.type, v.value);
        } else if constexpr (std::is_same_v<T, Ref<Object>>) {
          Object* target = v.get();
          if (!target) return ScriptNull{};
          return ScriptObjectRef{ObjectPathOf(target)};
        } else {
          // The remaining alternatives pass through unchanged, so a new one in Value must also be
          // convertible to ScriptValue or get a branch above.
          return v;
        }
      },
      value.data());
}

ScriptValue ToScriptValue(const FieldType& type, const void* value) {
  switch (type.kind()) {
    case FieldType::Kind::List: {
      ScriptList list;
      const std::size_t size = type.Size(value);
      for (std::size_t i = 0; i < size; ++i)
        type.ReadElement(value, i, [&](const void* element) {
          list.items.push_back(ToScriptValue(*type.element(), element));
        });
      return list;
    }
    case FieldType::Kind::Record: {
      ScriptRecord record;
      // A record type without type info gives a record with no fields.
      if (const TypeInfo* info = type.record())
        info->ForEachField(value, [&](const Field& field, const void* owner) {
          field.Read(owner, [&](const void* fieldValue) {
            record.fields.emplace_back(field.name(), ToScriptValue(field.type(), fieldValue));
          });
        });
      return record;
    }
    case FieldType::Kind::Enum: {
      Value v = type.Get(value);
      // The value's own enum info comes first and the field's is the fallback, so names survive
      // when the value carries none.
      if (const auto* e = v.get_if<EnumValue>()) return EnumOf(e->type ? e->type : type.enumInfo(), e->value);
      return ToScriptValue(v);
    }
    default:
      return ToScriptValue(type.Get(value));
  }
}

// `type` matters for enums alone, where it supplies the enum info. Without it the EnumValue holds
// the number and a null type.
Value ToReflectValue(const ScriptValue& value, const FieldType* type) {
  return std::visit(
      [&](const auto& v) -> Value {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, ScriptNull> || std::is_same_v<T, ScriptObjectRef> ||
                      std::is_same_v<T, ScriptList> || std::is_same_v<T, ScriptRecord>) {
          return Value();
        } else if constexpr (std::is_same_v<T, ScriptEnum>) {
          return EnumValue{type ? type->enumInfo() : nullptr, v.value};
        } else {
          return Value(v);
        }
      },
      value.value);
}

}  // namespace engine
