#pragma once
// How one C++ field type is read from and written to scene JSON, shown as a Value, and walked by
// member paths. Every supported type has one static FieldType (FieldTypeOf<T>()).
#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/reflect/FunctionRef.h"
#include "engine/reflect/Value.h"

namespace engine {

class Object;
class TypeInfo;
class EnumInfo;

// What reading JSON needs from the loader: references and assets by name.
class JsonReader {
 public:
  virtual ~JsonReader() = default;
  // The object or component that {"ref": "/Root/Child"[, "component": "Text"]} names; null when
  // it names nothing. With "component" the result is that component. (Readers may accept other
  // keys of their own writers, such as {"external": 3} for in-memory clones.)
  virtual Object* ResolveReference(const nlohmann::json& reference) = 0;
  // The shared asset that {"asset": "materials/red"} or {"template": "templates/Station"} names,
  // as the asset type asked for; null when there is none.
  virtual std::shared_ptr<void> LoadAsset(std::type_index type, const nlohmann::json& reference) = 0;
};

// What writing JSON needs from the saver: names for references and assets.
class JsonWriter {
 public:
  virtual ~JsonWriter() = default;
  // {"ref": ...} naming the object or component (components also carry "component").
  virtual nlohmann::json Reference(const Object& target) = 0;
  // {"asset": ...} or {"template": ...} naming a (non-null) asset.
  virtual nlohmann::json Asset(std::type_index type, const std::shared_ptr<void>& asset) = 0;
};

class FieldType {
 public:
  enum class Kind {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    List,
    Record,
    Reference,
    Asset,
    Value
  };

  explicit FieldType(Kind kind) : kind_(kind) {}
  virtual ~FieldType() = default;
  FieldType(const FieldType&) = delete;
  FieldType& operator=(const FieldType&) = delete;

  Kind kind() const { return kind_; }
  // For messages: "a float", "a list of ints", "a reference to Text".
  virtual std::string Describe() const = 0;

  virtual nlohmann::json ToJson(const void* value, JsonWriter& writer) const = 0;
  // Throws ReflectError naming what was expected and what was found.
  virtual void FromJson(void* value, const nlohmann::json& json, JsonReader& reader) const = 0;

  // Scalars, enums and references as a Value; lists and records read as none.
  virtual Value Get(const void* value) const = 0;
  // False when the value cannot become this kind (the field keeps its old content).
  virtual bool Set(void* value, const Value& newValue) const = 0;

  // Lists and arrays.
  virtual const FieldType* element() const { return nullptr; }
  virtual std::size_t Size(const void*) const { return 0; }
  // Calls `use` with the element; false when the index is out of range.
  virtual bool ReadElement(const void*, std::size_t, FunctionRef<void(const void*)>) const { return false; }
  virtual bool WriteElement(void*, std::size_t, FunctionRef<void(void*)>) const { return false; }

  // Records: their registered type (null until the record registers).
  virtual const TypeInfo* record() const { return nullptr; }
  // References: the live target, null when unset or destroyed.
  virtual Object* Target(const void*) const { return nullptr; }
  // Enums: their value table (null until the enum registers).
  virtual const EnumInfo* enumInfo() const { return nullptr; }

 private:
  Kind kind_;
};

template <class T>
const FieldType& FieldTypeOf();

}  // namespace engine
