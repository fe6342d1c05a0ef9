/*
 * Finds a registered field's name by walking the fields of the owner's type and comparing the
 * address of each stored value with the one given.
 */
#include "engine/reflect/FieldName.h"

#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

std::string FieldNameAt(const Component& owner, const void* member) {
  const TypeInfo* type = TypeRegistry::Instance().TypeOf(owner);
  const void* self = type ? type->Cast(owner) : nullptr;
  if (!self) return {};
  std::string name;
  type->ForEachField(self, [&](const Field& field, const void* fieldOwner) {
    // The walk goes on after a match, so this keeps the first name.
    if (!name.empty() || field.isProperty()) return;
    field.Read(fieldOwner, [&](const void* value) {
      if (value == member) name = field.name();
    });
  });
  return name;
}

}  // namespace engine
