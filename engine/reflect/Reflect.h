#pragma once
// Registering a type with the reflection registry, in one block beside the class:
//
//   BUSGAME_REFLECT(engine::RigidBody) {        // `type` is an engine::TypeBuilder<engine::RigidBody>&
//     type.Base<engine::Behaviour>()
//         .Field("mass", &RigidBody::mass)
//         .Property("isKinematic", &RigidBody::isKinematic, &RigidBody::set_isKinematic)
//         .Operation("WakeUp", &RigidBody::WakeUp);
//   }
//   BUSGAME_REFLECT_ENUM(engine::ForceMode) {   // `e` is an engine::EnumBuilder<engine::ForceMode>&
//     e.Value(engine::ForceMode::Force, "Force").Value(engine::ForceMode::Impulse, "Impulse");
//   }
//   BUSGAME_REFLECT_RECORD(engine::JointSpring) {  // a plain struct: fields only
//     type.Field("spring", &JointSpring::spring);
//   }
//
// A block only describes its type. The library's register function names the type in
// engine::RegisterTypes<...>() (engine/reflect/RegisterTypes.h), which runs the block once; a type
// named there without a block is a link error that names it. Blocks stand at global scope.
// Fields that are running state stay unregistered: clones and loaded objects start them at their
// defaults.
#include "engine/reflect/FieldTypes.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"

#define BUSGAME_REFLECT(T)                \
  namespace engine::detail {              \
  void ReflectType(TypeBuilder<T>& type); \
  }                                       \
  void engine::detail::ReflectType([[maybe_unused]] ::engine::TypeBuilder<T>& type)

#define BUSGAME_REFLECT_RECORD(T) BUSGAME_REFLECT(T)

#define BUSGAME_REFLECT_ENUM(E)        \
  namespace engine::detail {           \
  void ReflectEnum(EnumBuilder<E>& e); \
  }                                    \
  void engine::detail::ReflectEnum([[maybe_unused]] ::engine::EnumBuilder<E>& e)
