#pragma once
// Every registered type and enum. The tables are static data, like vtables: each library's register
// function fills them before the first world (the app's and the tests' main), and they never
// change afterwards. The registry also answers operation calls by
// name for the whole engine (installed as the OperationCaller).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Operations.h"
#include "engine/reflect/EnumInfo.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class TypeRegistry final : public OperationCaller {
 public:
  static TypeRegistry& Instance();

  // Creates the entry on first call (a type registers once; a second call returns the same entry).
  TypeInfo& DeclareType(std::type_index type, TypeInfo::Kind kind);
  EnumInfo& DeclareEnum(std::type_index type);

  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  // By full name ("Kestrel::RaceManager"), dotted name ("Kestrel.RaceManager") or, when only one
  // type has it, the name without namespace ("RaceManager").
  const TypeInfo* FindByName(std::string_view name) const;
  // The registered type of a component: its own, or the nearest registered base.
  const TypeInfo* TypeOf(const Component& component) const;

  const EnumInfo* FindEnum(std::type_index type) const;
  const EnumInfo* FindEnumByName(std::string_view name) const;

  std::vector<const TypeInfo*> types() const;

  // OperationCaller
  CallOutcome Call(Component& target, std::string_view operation, const CallArg& arg) const override;
  bool Has(const Component& target, std::string_view operation) const override;

 private:
  TypeRegistry();

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::map<std::string, TypeInfo*, std::less<>> byName_;
  std::map<std::string, std::vector<TypeInfo*>, std::less<>> byShortName_;
  std::vector<std::unique_ptr<EnumInfo>> enums_;
  std::unordered_map<std::type_index, EnumInfo*> enumsByType_;
  mutable std::unordered_map<std::type_index, const TypeInfo*> nearestCache_;
};

// The readable name of a C++ type: demangled, without "engine::" ("Kestrel::RaceManager" stays).
std::string ReadableTypeName(const std::type_info& type);
std::string ReadableTypeName(std::type_index type);

}  // namespace engine
