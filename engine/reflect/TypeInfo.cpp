/*
 * Reads, writes and looks up the members of a registered type at run time. Values pass through
 * stored callbacks that lend a pointer to the data, and lookups climb from the most derived type
 * through base(). The owner pointer climbs with them through toBase_, because a member's callback
 * expects the part of the object that belongs to the declaring type.
 */
#include "engine/reflect/TypeInfo.h"

#include "engine/reflect/ReflectError.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void Field::Write(void* owner, FunctionRef<void(void*)> change) const {
  if (!write_) throw ReflectError("the field is read-only", name_);
  write_(owner, change);
}

Value Field::Get(const void* owner) const {
  Value out;
  // The pointer may be to a temporary that ends with the callback, so the Value is built inside
  // it.
  read_(owner, [&](const void* value) { out = type_->Get(value); });
  return out;
}

bool Field::Set(void* owner, const Value& value) const {
  if (!write_) return false;
  bool ok = false;
  write_(owner, [&](void* target) { ok = type_->Set(target, value); });
  return ok;
}

TypeInfo::TypeInfo(std::type_index type, std::string name, Kind kind)
    : type_(type), name_(std::move(name)), kind_(kind) {}

std::string_view TypeInfo::shortName() const {
  std::string_view n = name_;
  auto colon = n.rfind("::");
  return colon == std::string_view::npos ? n : n.substr(colon + 2);
}

// Only a successful lookup is cached. While the base is unregistered this returns null, and the
// next call searches again.
const TypeInfo* TypeInfo::base() const {
  if (!baseResolved_ && baseType_) {
    base_ = TypeRegistry::Instance().Find(*baseType_);
    baseResolved_ = base_ != nullptr;
  }
  return base_;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base())
    if (t == &other) return true;
  return false;
}

// The nearest declaration wins, so a derived field hides a base field of the same name. When
// nothing is found, owner may already point at a base part, so use it only with a non-null result.
const Field* TypeInfo::FindField(std::string_view name, void*& owner) const {
  for (const TypeInfo* t = this; t; t = t->base()) {
    for (const Field& f : t->fields_)
      if (f.name() == name) return &f;
    if (!t->toBase_) break;
    owner = t->toBase_(owner);
  }
  return nullptr;
}

const Field* TypeInfo::FindField(std::string_view name, const void*& owner) const {
  void* mutableOwner = const_cast<void*>(owner);
  const Field* found = FindField(name, mutableOwner);
  owner = mutableOwner;
  return found;
}

const Field* TypeInfo::FindField(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (const Field& f : t->fields_)
      if (f.name() == name) return &f;
  return nullptr;
}

const Operation* TypeInfo::FindOperation(std::string_view name, void*& owner) const {
  for (const TypeInfo* t = this; t; t = t->base()) {
    for (const Operation& o : t->operations_)
      if (o.name() == name) return &o;
    if (!t->toBase_) break;
    // A null owner stays null, so a name can be looked up without an object.
    owner = owner ? t->toBase_(owner) : nullptr;
  }
  return nullptr;
}

void TypeInfo::ForEachField(void* self, FunctionRef<void(const Field&, void* owner)> visit) const {
  // Bases first, so that files read in declaration order from the most basic type down.
  const TypeInfo* chain[32];
  void* owners[32];
  int depth = 0;
  void* owner = self;
  for (const TypeInfo* t = this; t && depth < 32; t = t->base()) {
    chain[depth] = t;
    // Stored before owner moves to the base, so that owners[i] belongs to chain[i].
    owners[depth++] = owner;
    if (!t->toBase_) break;
    owner = t->toBase_(owner);
  }
  for (int i = depth - 1; i >= 0; --i)
    for (const Field& f : chain[i]->fields_) visit(f, owners[i]);
}

void TypeInfo::ForEachField(const void* self,
                            FunctionRef<void(const Field&, const void* owner)> visit) const {
  ForEachField(const_cast<void*>(self), [&](const Field& f, void* owner) { visit(f, owner); });
}

// Growing the vector can move its elements, so add fields before keeping pointers from FindField.
void TypeInfo::AddField(Field field) {
  fields_.push_back(std::move(field));
}
void TypeInfo::AddOperation(Operation operation) {
  operations_.push_back(std::move(operation));
}

}  // namespace engine
