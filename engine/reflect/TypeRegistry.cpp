/*
 * Keeps one entry per C++ type and answers lookups by type, by name and by component. Instance()
 * builds the registry on first use, and its constructor installs it as the engine's operation
 * caller. An operation call then runs from TypeOf to Cast to FindOperation to Invoke, with the
 * owner pointer adjusted on the way. Entries are held by unique_ptr, so the raw pointers in the
 * index maps stay valid while the lists grow.
 */
#include "engine/reflect/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

std::string ReadableTypeName(const std::type_info& type) {
  return ReadableTypeName(std::type_index(type));
}

// __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it fails,
// the mangled name is used. The prefixes are cut in order and only at the front, so
// "engine::(anonymous namespace)::Foo" becomes "Foo".
std::string ReadableTypeName(std::type_index type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Engine types read as their plain names, like Component::TypeName(); kit types keep theirs.
  for (std::string_view prefix : {std::string_view("engine::"), std::string_view("(anonymous namespace)::")})
    if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
  return name;
}

void RegisterCoreTypes();  // CoreTypes.cpp

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  // The engine's own types come first; the nested Instance() calls they make see the flag set.
  static bool coreRegistered = false;
  if (!coreRegistered) {
    // Must come before the call below, or the nested Instance() calls would start the core
    // registration again without end.
    coreRegistered = true;
    RegisterCoreTypes();
  }
  return registry;
}

TypeRegistry::TypeRegistry() {
  SetOperationCaller(this);
}

// On a repeated call the existing entry is returned and the kind argument is ignored.
TypeInfo& TypeRegistry::DeclareType(std::type_index type, TypeInfo::Kind kind) {
  if (auto found = byType_.find(type); found != byType_.end()) return *found->second;
  auto info = std::make_unique<TypeInfo>(type, ReadableTypeName(type), kind);
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byType_[type] = raw;
  byName_[raw->name()] = raw;
  // Only names with a namespace go into the short-name index; the others are already complete in
  // byName_.
  if (raw->shortName() != raw->name()) byShortName_[std::string(raw->shortName())].push_back(raw);
  // The new type may be a nearer base for a component class whose answer is already cached.
  nearestCache_.clear();
  return *raw;
}

EnumInfo& TypeRegistry::DeclareEnum(std::type_index type) {
  if (auto found = enumsByType_.find(type); found != enumsByType_.end()) return *found->second;
  auto info = std::make_unique<EnumInfo>(type, ReadableTypeName(type));
  EnumInfo* raw = info.get();
  enums_.push_back(std::move(info));
  enumsByType_[type] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto found = byType_.find(type);
  return found == byType_.end() ? nullptr : found->second;
}

// A full name is tried first, so a type called plain "RaceManager" wins over
// "Kestrel::RaceManager". A name with dots must match in full and never falls back to the
// short-name index.
const TypeInfo* TypeRegistry::FindByName(std::string_view name) const {
  if (auto found = byName_.find(name); found != byName_.end()) return found->second;
  // Scripts write namespaces with dots: "Kestrel.SoundManager".
  if (name.find('.') != std::string_view::npos) {
    std::string colons;
    for (char c : name) {
      if (c == '.')
        colons += "::";
      else
        colons += c;
    }
    if (auto found = byName_.find(colons); found != byName_.end()) return found->second;
    return nullptr;
  }
  // A short name shared by several types gives null instead of an arbitrary one of them.
  if (auto found = byShortName_.find(name); found != byShortName_.end() && found->second.size() == 1)
    return found->second.front();
  return nullptr;
}

const TypeInfo* TypeRegistry::TypeOf(const Component& component) const {
  std::type_index type(typeid(component));
  if (auto found = byType_.find(type); found != byType_.end()) return found->second;
  if (auto cached = nearestCache_.find(type); cached != nearestCache_.end()) return cached->second;
  // An unregistered subclass reads as its nearest registered base.
  const TypeInfo* best = nullptr;
  for (const auto& info : types_) {
    if (info->kind() != TypeInfo::Kind::Component || !info->IsInstance(component)) continue;
    // Replaces the candidate only with a type derived from it, so registration order does not
    // matter along one line of bases: after Mid, its base Base is passed over; after Base, Mid
    // takes its place.
    if (!best || info->IsA(*best)) best = info.get();
  }
  // A null result is cached too, so the scan is not repeated for classes with no registered base.
  nearestCache_[type] = best;
  return best;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  auto found = enumsByType_.find(type);
  return found == enumsByType_.end() ? nullptr : found->second;
}

// Compares the full name or its last part and returns the first match in registration order, even
// if several enums share the short name.
const EnumInfo* TypeRegistry::FindEnumByName(std::string_view name) const {
  for (const auto& e : enums_) {
    std::string_view full = e->name();
    auto colon = full.rfind("::");
    if (full == name || (colon != std::string_view::npos && full.substr(colon + 2) == name)) return e.get();
  }
  return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::types() const {
  std::vector<const TypeInfo*> out;
  for (const auto& t : types_) out.push_back(t.get());
  return out;
}

CallOutcome TypeRegistry::Call(Component& target, std::string_view operation, const CallArg& arg) const {
  const TypeInfo* type = TypeOf(target);
  if (!type) return {};
  // FindOperation moves this pointer to the declaring base, so it has to start as the object of
  // exactly this type.
  void* owner = type->Cast(target);
  const Operation* op = type->FindOperation(operation, owner);
  if (!op || !owner) return {};
  if (op->arity() == 0 && !arg.empty())
    Log::Warning("{}: operation '{}' takes no argument; the argument is ignored", target.Describe(),
                 operation);
  return op->Invoke(owner, arg);
}

// The const_cast only serves the lookup; no operation is invoked on the target.
bool TypeRegistry::Has(const Component& target, std::string_view operation) const {
  const TypeInfo* type = TypeOf(target);
  if (!type) return false;
  void* owner = type->Cast(const_cast<Component&>(target));
  return type->FindOperation(operation, owner) != nullptr;
}

}  // namespace engine

namespace {
// Installs the operation caller before main even in programs that register no type of their own.
[[maybe_unused]] const bool kRegistryReady = (engine::TypeRegistry::Instance(), true);
}  // namespace
