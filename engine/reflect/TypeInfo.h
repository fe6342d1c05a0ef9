#pragma once
// One registered type: a component, a plain record, or an engine object (SceneObject), with its
// serialized fields and callable operations. Built once by its BUSGAME_REFLECT block.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Operations.h"
#include "engine/reflect/FieldType.h"
#include "engine/reflect/FunctionRef.h"

namespace engine {

class Component;
class SceneObject;

// A serialized field (a data member) or a property (getter and setter). The owner pointer is the
// declaring type's object.
class Field {
 public:
  using ReadFn = std::function<void(const void* owner, FunctionRef<void(const void*)> use)>;
  using WriteFn = std::function<void(void* owner, FunctionRef<void(void*)> change)>;

  Field(std::string name, const FieldType& type, ReadFn read, WriteFn write, bool property)
      : name_(std::move(name)),
        type_(&type),
        read_(std::move(read)),
        write_(std::move(write)),
        property_(property) {}

  const std::string& name() const { return name_; }
  const FieldType& type() const { return *type_; }
  bool isProperty() const { return property_; }
  bool readOnly() const { return !write_; }

  // Calls `use` with the current value (a temporary for properties).
  void Read(const void* owner, FunctionRef<void(const void*)> use) const { read_(owner, use); }
  // Calls `change` on the value, then stores it (through the setter for properties). Throws
  // ReflectError for read-only properties.
  void Write(void* owner, FunctionRef<void(void*)> change) const;

  Value Get(const void* owner) const;
  // False when the value does not fit the field or the field is read-only.
  bool Set(void* owner, const Value& value) const;

 private:
  std::string name_;
  const FieldType* type_;
  ReadFn read_;
  WriteFn write_;
  bool property_;
};

// A callable operation with zero or one argument.
class Operation {
 public:
  using InvokeFn = std::function<CallOutcome(void* owner, const CallArg& arg)>;

  Operation(std::string name, int arity, std::string argumentKind, InvokeFn invoke)
      : name_(std::move(name)),
        arity_(arity),
        argumentKind_(std::move(argumentKind)),
        invoke_(std::move(invoke)) {}

  const std::string& name() const { return name_; }
  int arity() const { return arity_; }
  // "an int", "a string", "an object", "" for none.
  const std::string& argumentKind() const { return argumentKind_; }
  // Throws ReflectError when the argument does not fit; the operation's own exceptions pass through.
  CallOutcome Invoke(void* owner, const CallArg& arg) const { return invoke_(owner, arg); }

 private:
  std::string name_;
  int arity_;
  std::string argumentKind_;
  InvokeFn invoke_;
};

class TypeInfo {
 public:
  enum class Kind { Component, Record, Object };

  TypeInfo(std::type_index type, std::string name, Kind kind);

  std::type_index type() const { return type_; }
  // "RigidBody", "Kestrel::RaceManager".
  const std::string& name() const { return name_; }
  // The name without its namespace: "RaceManager".
  std::string_view shortName() const;
  Kind kind() const { return kind_; }

  // The registered base type; null when there is none (resolved on first use, so bases may
  // register after their derived types).
  const TypeInfo* base() const;
  bool IsA(const TypeInfo& other) const;

  const std::vector<Field>& fields() const { return fields_; }
  const std::vector<Operation>& operations() const { return operations_; }

  // Finds a field here or in a base; `owner` is moved to the declaring type's part of the object.
  const Field* FindField(std::string_view name, void*& owner) const;
  const Field* FindField(std::string_view name, const void*& owner) const;
  const Field* FindField(std::string_view name) const;
  const Operation* FindOperation(std::string_view name, void*& owner) const;

  // Visits every field, bases first, with the owner pointer adjusted to the declaring type.
  void ForEachField(void* self, FunctionRef<void(const Field&, void* owner)> visit) const;
  void ForEachField(const void* self, FunctionRef<void(const Field&, const void* owner)> visit) const;

  // Components: whether the type can be added by name (not abstract, default-constructible).
  bool canCreate() const { return static_cast<bool>(factory_); }
  Component& Create(SceneObject& object) const { return factory_(object); }
  // The component as this type's object pointer; null when it is not one.
  void* Cast(Component& component) const { return fromComponent_ ? fromComponent_(&component) : nullptr; }
  const void* Cast(const Component& component) const {
    return fromComponent_ ? fromComponent_(const_cast<Component*>(&component)) : nullptr;
  }
  bool IsInstance(const Component& component) const { return Cast(component) != nullptr; }

  // ---- used by TypeBuilder while the type registers
  void SetBase(std::type_index base, void* (*toBase)(void*)) {
    baseType_ = base;
    toBase_ = toBase;
  }
  void SetComponentHooks(void* (*fromComponent)(Component*),
                         std::function<Component&(SceneObject&)> factory) {
    fromComponent_ = fromComponent;
    factory_ = std::move(factory);
  }
  void AddField(Field field);
  void AddOperation(Operation operation);

 private:
  std::type_index type_;
  std::string name_;
  Kind kind_;
  std::optional<std::type_index> baseType_;
  void* (*toBase_)(void*) = nullptr;
  mutable const TypeInfo* base_ = nullptr;
  mutable bool baseResolved_ = false;
  void* (*fromComponent_)(Component*) = nullptr;
  std::function<Component&(SceneObject&)> factory_;
  std::vector<Field> fields_;
  std::vector<Operation> operations_;
};

}  // namespace engine
