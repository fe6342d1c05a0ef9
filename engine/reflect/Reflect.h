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
// The blocks run from static initialisers; the libraries are linked whole, so every block runs.
// Fields that are running state stay unregistered: clones and loaded objects start them at their
// defaults.
#include "engine/reflect/FieldTypes.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"

#define BUSGAME_REFLECT_CAT_(a, b) a##b
#define BUSGAME_REFLECT_CAT(a, b) BUSGAME_REFLECT_CAT_(a, b)

#define BUSGAME_REFLECT_TYPE_(T, id)                                       \
  static void id(::engine::TypeBuilder<T>& type);                          \
  [[maybe_unused]] static const bool BUSGAME_REFLECT_CAT(id, Registered) = \
      ::engine::detail::RegisterType<T>(&id);                              \
  static void id([[maybe_unused]] ::engine::TypeBuilder<T>& type)

#define BUSGAME_REFLECT(T) BUSGAME_REFLECT_TYPE_(T, BUSGAME_REFLECT_CAT(busgameReflectType_, __COUNTER__))

#define BUSGAME_REFLECT_RECORD(T) \
  BUSGAME_REFLECT_TYPE_(T, BUSGAME_REFLECT_CAT(busgameReflectRecord_, __COUNTER__))

#define BUSGAME_REFLECT_ENUM_(E, id)                                       \
  static void id(::engine::EnumBuilder<E>& e);                             \
  [[maybe_unused]] static const bool BUSGAME_REFLECT_CAT(id, Registered) = \
      ::engine::detail::RegisterEnum<E>(&id);                              \
  static void id([[maybe_unused]] ::engine::EnumBuilder<E>& e)

#define BUSGAME_REFLECT_ENUM(E) \
  BUSGAME_REFLECT_ENUM_(E, BUSGAME_REFLECT_CAT(busgameReflectEnum_, __COUNTER__))
