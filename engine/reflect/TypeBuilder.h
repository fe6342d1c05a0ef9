/*
 * Turns typed C++ members into type-erased accessors and stores them in the registry. RegisterType
 * declares a TypeInfo, sets the component hooks and runs the block with a TypeBuilder, whose calls
 * add lambdas that take the owner as void* and cast it back to T. Operations convert their CallArg
 * to the parameter type before the call and pack the result into a CallOutcome afterwards. Enums
 * follow the same route through RegisterEnum and EnumBuilder, and the names they register serve
 * ToString and Parse. An owner pointer must therefore be the address of the T object itself, not
 * that of one of its bases.
 */
#pragma once
// The builders a BUSGAME_REFLECT block receives: fields, properties and operations of a type, the
// value names of an enum.
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/FieldTypes.h"
#include "engine/reflect/ReflectError.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routines/Routine.h"

namespace engine {

// Declared ahead of its definition because StoreResult calls it. An enum from another namespace
// would not lead argument-dependent lookup to engine, so the name must be visible where that
// template is written.
template <class E>
std::string ToString(E value) requires std::is_enum_v<E>;

namespace detail {

// Splits a member function pointer into result, class and argument tuple. The const and noexcept
// forms are distinct types, so each needs its own specialization, which inherits the plain one.
template <class F>
struct MemberFunction;
template <class R, class C, class... A>
struct MemberFunction<R (C::*)(A...)> {
  using Result = R;
  using Class = C;
  using Args = std::tuple<A...>;
};
template <class R, class C, class... A>
struct MemberFunction<R (C::*)(A...) const> : MemberFunction<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MemberFunction<R (C::*)(A...) noexcept> : MemberFunction<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MemberFunction<R (C::*)(A...) const noexcept> : MemberFunction<R (C::*)(A...)> {};

[[noreturn]] void ThrowArgument(std::string_view operation, const std::string& expected, const CallArg& arg);
std::optional<std::int64_t> EnumFromCallArg(const EnumInfo* info, const CallArg& arg);

// An object argument: a scene object, transform or component, adapted like reference fields.
template <class P>
P* ObjectArgument(std::string_view operation, const CallArg& arg) {
  const auto* ref = std::get_if<Ref<Object>>(&arg.value);
  if (!ref) ThrowArgument(operation, "an object", arg);
  Object* target = ref->get();
  // A null reference is a valid argument and reaches the operation as a null pointer; an object
  // that cannot be adapted to P throws.
  if (!target) return nullptr;
  P* adapted = AdaptReference<P>(target);
  if (!adapted) ThrowArgument(operation, DescribeReferenceTarget(typeid(P)), arg);
  return adapted;
}

// Returns by value, so a parameter declared as const std::string& gets a string that the caller's
// local variable keeps alive during the call. A mismatch ends in ThrowArgument, which does not
// return, so no branch needs a fallback value.
template <class A>
std::decay_t<A> ConvertArgument(std::string_view operation, const CallArg& arg) {
  using U = std::remove_cv_t<std::remove_reference_t<A>>;
  if constexpr (std::is_same_v<U, bool>) {
    // No conversion from numbers: an int 1 is refused here.
    if (const bool* v = std::get_if<bool>(&arg.value)) return *v;
    ThrowArgument(operation, "a bool", arg);
  } else if constexpr (std::is_same_v<U, int>) {
    if (const int* v = std::get_if<int>(&arg.value)) return *v;
    // A float is accepted for an int parameter only if WholeFloatToInt gives a value for it.
    if (const float* f = std::get_if<float>(&arg.value))
      if (auto whole = WholeFloatToInt(*f)) return *whole;
    ThrowArgument(operation, "an int", arg);
  } else if constexpr (std::is_same_v<U, float>) {
    if (const float* v = std::get_if<float>(&arg.value)) return *v;
    // The int 3 becomes 3.0f, so callers may leave out the decimal point.
    if (const int* i = std::get_if<int>(&arg.value)) return static_cast<float>(*i);
    ThrowArgument(operation, "a float", arg);
  } else if constexpr (std::is_same_v<U, std::string>) {
    if (const std::string* v = std::get_if<std::string>(&arg.value)) return *v;
    ThrowArgument(operation, "a string", arg);
  } else if constexpr (std::is_enum_v<U>) {
    const EnumInfo* info = LookupEnum(typeid(U));
    if (auto parsed = EnumFromCallArg(info, arg)) return static_cast<U>(*parsed);
    ThrowArgument(operation, "a value of " + (info ? info->name() : std::string("an enum")), arg);
  } else if constexpr (std::is_pointer_v<U>) {
    using P = std::remove_cv_t<std::remove_pointer_t<U>>;
    return ObjectArgument<P>(operation, arg);
  } else if constexpr (IsRef<U>::value) {
    using P = std::remove_cv_t<std::remove_pointer_t<decltype(std::declval<U>().get())>>;
    return U(ObjectArgument<P>(operation, arg));
  } else {
    // The condition depends on U, so it fails only when an unsupported type is actually used, not
    // whenever the header is included.
    static_assert(kAlwaysFalse<U>, "operation arguments are bool, int, float, string, an enum or an object");
  }
}

// Packs an operation's return value by its static type. Enums travel as their registered name or
// number text and object pointers as Ref<Object>, so the receiver needs no knowledge of the C++
// type.
template <class R>
void StoreResult(CallOutcome& outcome, R&& result) {
  using U = std::remove_cv_t<std::remove_reference_t<R>>;
  if constexpr (std::is_same_v<U, Routine>) {
    // A Routine is moved into its own slot, leaving `result` untouched.
    outcome.routine.emplace(std::move(result));
  } else if constexpr (std::is_same_v<U, bool> || std::is_same_v<U, int> || std::is_same_v<U, float> ||
                       std::is_same_v<U, std::string>) {
    outcome.result = CallArg(U(result));
  } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
    // Building a std::string from a null pointer is undefined, so null becomes an empty string.
    outcome.result = CallArg(std::string(result ? result : ""));
  } else if constexpr (std::is_enum_v<U>) {
    outcome.result = CallArg(ToString(result));
  } else if constexpr (std::is_pointer_v<U> && std::is_base_of_v<Object, std::remove_pointer_t<U>>) {
    outcome.result = CallArg(Ref<Object>(result));
  } else {
    static_assert(kAlwaysFalse<U>,
                  "operation results are bool, int, float, string, an enum, an object or a Routine");
  }
}

// Describes the parameter when the operation is registered. What is not a bool, int, float, string
// or enum counts as an object; ConvertArgument rejects unsupported types at compile time.
template <class A>
std::string ArgumentKind() {
  using U = std::remove_cv_t<std::remove_reference_t<A>>;
  if constexpr (std::is_same_v<U, bool>)
    return "a bool";
  else if constexpr (std::is_same_v<U, int>)
    return "an int";
  else if constexpr (std::is_same_v<U, float>)
    return "a float";
  else if constexpr (std::is_same_v<U, std::string>)
    return "a string";
  else if constexpr (std::is_enum_v<U>)
    return "an enum value";
  else
    return "an object";
}

}  // namespace detail

// Fills a TypeInfo that it only refers to, so that object must outlive the builder. The
// registering calls return the builder itself to allow chaining.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  TypeInfo& info() { return info_; }

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() needs a base class of T");
    // The void* must become a T* before it becomes a B*: with multiple inheritance the base part
    // can lie at another address, and a direct cast from void* to B* would not adjust for it.
    info_.SetBase(typeid(B), [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); });
    return *this;
  }

  // A serialized data member (possibly declared in a base class).
  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or a base");
    static_assert(!std::is_function_v<M>, "use Operation() or Property() for member functions");
    // Both accessors lend out the address of the member itself, so a change takes effect in place.
    // The owner is cast to T even if the member comes from a base C, and ->* then makes the step
    // to C.
    info_.AddField(engine::Field(
        std::move(name), FieldTypeOf<M>(),
        [member](const void* owner, FunctionRef<void(const void*)> use) {
          use(&(static_cast<const T*>(owner)->*member));
        },
        [member](void* owner, FunctionRef<void(void*)> change) {
          change(&(static_cast<T*>(owner)->*member));
        },
        false));
    return *this;
  }

  // A getter/setter pair: member functions or callables taking the object.
  template <class Getter, class Setter>
  TypeBuilder& Property(std::string name, Getter getter, Setter setter) {
    using V = std::remove_cv_t<std::remove_reference_t<std::invoke_result_t<Getter, const T&>>>;
    // A property has no storage to point at, so both accessors work on a local copy of what the
    // getter returns. The pointer given to the callback is valid only until the callback returns.
    info_.AddField(engine::Field(
        std::move(name), FieldTypeOf<V>(),
        [getter](const void* owner, FunctionRef<void(const void*)> use) {
          const V value = std::invoke(getter, *static_cast<const T*>(owner));
          use(&value);
        },
        [getter, setter](void* owner, FunctionRef<void(void*)> change) {
          T& self = *static_cast<T*>(owner);
          // Reads through a const view, matching the const T& from which V was deduced, so an
          // overloaded callable resolves the same way in both places.
          V value = std::invoke(getter, std::as_const(self));
          change(&value);
          // Without this call the edit would be lost with the local copy. The setter gets the
          // whole value even if just one member of a record changed, and it is not reached if the
          // callback throws.
          std::invoke(setter, self, value);
        },
        true));
    return *this;
  }
  // A read-only property.
  template <class Getter>
  TypeBuilder& Property(std::string name, Getter getter) {
    using V = std::remove_cv_t<std::remove_reference_t<std::invoke_result_t<Getter, const T&>>>;
    // The null writer leaves no way to store a value; the path walker asks readOnly() before it
    // calls Write.
    info_.AddField(engine::Field(
        std::move(name), FieldTypeOf<V>(),
        [getter](const void* owner, FunctionRef<void(const void*)> use) {
          const V value = std::invoke(getter, *static_cast<const T*>(owner));
          use(&value);
        },
        nullptr, true));
    return *this;
  }

  // A member function with zero or one argument and an optional result (or a Routine).
  template <class F>
  requires std::is_member_function_pointer_v<F> TypeBuilder& Operation(std::string name, F function) {
    using Traits = detail::MemberFunction<F>;
    using Args = typename Traits::Args;
    using R = typename Traits::Result;
    static_assert(std::is_base_of_v<typename Traits::Class, T>,
                  "the operation must belong to the type or a base");
    static_assert(std::tuple_size_v<Args> <= 1, "operations take zero or one argument");
    // Copied before `name` is moved into the Operation, because the lambda needs the name later
    // for its error messages.
    std::string opName = name;
    if constexpr (std::tuple_size_v<Args> == 0) {
      info_.AddOperation(engine::Operation(std::move(name), 0, "", [function](void* owner, const CallArg&) {
        CallOutcome outcome;
        // For a void function this is all the outcome records, as no result is stored.
        outcome.found = true;
        T& self = *static_cast<T*>(owner);
        if constexpr (std::is_void_v<R>)
          std::invoke(function, self);
        else
          detail::StoreResult(outcome, std::invoke(function, self));
        return outcome;
      }));
    } else {
      using A = std::tuple_element_t<0, Args>;
      info_.AddOperation(engine::Operation(
          std::move(name), 1, detail::ArgumentKind<A>(), [function, opName](void* owner, const CallArg& arg) {
            CallOutcome outcome;
            outcome.found = true;
            T& self = *static_cast<T*>(owner);
            // Conversion comes before the call, so a wrong argument throws without the function
            // having run.
            auto converted = detail::ConvertArgument<A>(opName, arg);
            if constexpr (std::is_void_v<R>)
              std::invoke(function, self, converted);
            else
              detail::StoreResult(outcome, std::invoke(function, self, converted));
            return outcome;
          }));
    }
    return *this;
  }

 private:
  TypeInfo& info_;
};

// Stores each value as a 64-bit integer, so enums with different underlying types share one
// EnumInfo form.
template <class E>
class EnumBuilder {
 public:
  explicit EnumBuilder(EnumInfo& info) : info_(info) {}
  EnumBuilder& Value(E value, std::string name) {
    info_.Add(static_cast<std::int64_t>(value), std::move(name));
    return *this;
  }

 private:
  EnumInfo& info_;
};

namespace detail {

template <class T>
bool RegisterType(void (*build)(TypeBuilder<T>&)) {
  // A type registers once; a second call changes nothing.
  if (TypeRegistry::Instance().Find(typeid(T))) return true;
  // The component test comes first because a component is also an Object and would otherwise be
  // given the Object kind.
  constexpr bool isComponent = std::is_base_of_v<Component, T>;
  constexpr auto kind =
      isComponent ? TypeInfo::Kind::Component
                  : (std::is_base_of_v<Object, T> ? TypeInfo::Kind::Object : TypeInfo::Kind::Record);
  TypeInfo& info = TypeRegistry::Instance().DeclareType(typeid(T), kind);
  if constexpr (isComponent) {
    // Stays empty for abstract types, types without a default constructor and Transform. Such
    // types are still registered, with their fields and operations, but carry no way to create an
    // instance.
    std::function<Component&(SceneObject&)> factory;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T> &&
                  !std::is_same_v<T, Transform>)
      factory = [](SceneObject& object) -> Component& {
        return object.AttachComponent(std::make_unique<T>(), SceneObject::HookMaskFor<T>());
      };
    // dynamic_cast gives the address of the T part, which the accessors need when they cast the
    // void* back to T, and null if the component is not a T. Storing the Component pointer as
    // void* could give a different address.
    info.SetComponentHooks([](Component* c) -> void* { return dynamic_cast<T*>(c); }, std::move(factory));
  }
  TypeBuilder<T> builder(info);
  build(builder);
  return true;
}

// Follows the same rule as RegisterType: an enum already in the registry is left alone and its
// block does not run again.
template <class E>
bool RegisterEnum(void (*build)(EnumBuilder<E>&)) {
  static_assert(std::is_enum_v<E>, "BUSGAME_REFLECT_ENUM needs an enum type");
  if (TypeRegistry::Instance().FindEnum(typeid(E))) return true;
  EnumBuilder<E> builder(TypeRegistry::Instance().DeclareEnum(typeid(E)));
  build(builder);
  return true;
}

}  // namespace detail

// An enum value's registered name ("Gold"), or its number when it has none.
template <class E>
std::string ToString(E value) requires std::is_enum_v<E> {
  const EnumInfo* info = detail::LookupEnum(typeid(E));
  // An enum without any registration has no info, so its value 2 reads "2".
  return info ? info->ToString(static_cast<std::int64_t>(value))
              : std::to_string(static_cast<std::int64_t>(value));
}

// The enum value with that registered name; nothing for an unknown name.
template <class E>
requires std::is_enum_v<E> std::optional<E> Parse(std::string_view name) {
  const EnumInfo* info = detail::LookupEnum(typeid(E));
  // An unregistered enum gives the same empty result as an unknown name.
  if (!info) return std::nullopt;
  auto value = info->ValueOf(name);
  if (!value) return std::nullopt;
  return static_cast<E>(*value);
}

}  // namespace engine
