#pragma once
// A library's register function lists its reflected types here, in one place:
//
//   void RegisterPhysics() {
//     RegisterTypes<RigidBody, ForceMode, BoxCollider /* ... */>();
//   }
//
// Each type's BUSGAME_REFLECT / BUSGAME_REFLECT_ENUM block (beside its class) runs the first time;
// a type already registered is left as it is, so libraries and tests may register what they share.
// The list needs the types complete: the register file includes their headers.
#include <type_traits>

#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace detail {

template <class T>
void RegisterReflected() {
  if constexpr (std::is_enum_v<T>) {
    void ReflectEnum(EnumBuilder<T>&);  // the enum's BUSGAME_REFLECT_ENUM block
    RegisterEnum<T>(&ReflectEnum);
  } else {
    void ReflectType(TypeBuilder<T>&);  // the type's BUSGAME_REFLECT block
    RegisterType<T>(&ReflectType);
  }
}

}  // namespace detail

template <class... T>
void RegisterTypes() {
  (detail::RegisterReflected<T>(), ...);
}

}  // namespace engine
