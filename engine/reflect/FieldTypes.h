/*
 * Gives each supported C++ type one FieldType object and defines the classes behind it.
 * FieldTypeOf<T>() picks the class by a chain of compile-time tests and returns its static
 * instance. From there on, values travel as void pointers that the class casts back, so a pointer
 * must really point to the type its instance was chosen for. Lists ask FieldTypeOf for their
 * element type, and records find their fields through the registry, so nested data is handled by
 * recursion. Work that does not depend on the type sits in plain functions of the detail
 * namespace.
 */
#pragma once
// The FieldType of every supported C++ field type, chosen at compile time by FieldTypeOf<T>().
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/EnumInfo.h"
#include "engine/reflect/FieldType.h"
#include "engine/reflect/ReflectError.h"
#include "engine/reflect/TypeInfo.h"

namespace engine::detail {

const EnumInfo* LookupEnum(std::type_index type);
const TypeInfo* LookupType(std::type_index type);
// "a string", "a number", "an object", ... for "expected X, found Y".
std::string DescribeJson(const nlohmann::json& json);
// Being noreturn, it can end a function such as JsonToInt that must otherwise return a value.
[[noreturn]] void ThrowExpected(const std::string& expected, const nlohmann::json& found);
// Reads an int from JSON (whole floats allowed); throws with `expected` otherwise.
int JsonToInt(const nlohmann::json& json, const std::string& expected);
// The double whose shortest text is the float's, so that files read 0.1 rather than 0.10000000149.
double FloatToJson(float value);
float JsonToFloat(const nlohmann::json& json, const std::string& expected);

// These traits match exact types: a const std::vector would not count as one, which is why
// FieldTypeOf strips const and volatile first.
template <class T>
struct IsStdVector : std::false_type {};
template <class U, class A>
struct IsStdVector<std::vector<U, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class U, std::size_t N>
struct IsStdArray<std::array<U, N>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};
// Depends on a template argument, so a static_assert on it fires only when its branch is
// instantiated. A plain false there could be rejected without any use of the template.
template <class>
inline constexpr bool kAlwaysFalse = false;

// Like the other field types, it holds no field data: one const instance serves all bool fields,
// and the address of the field comes in with each call.
class BoolType final : public FieldType {
 public:
  BoolType() : FieldType(Kind::Bool) {}
  std::string Describe() const override { return "a bool"; }
  nlohmann::json ToJson(const void* v, JsonWriter&) const override { return *static_cast<const bool*>(v); }
  void FromJson(void* v, const nlohmann::json& j, JsonReader&) const override;
  Value Get(const void* v) const override { return Value(*static_cast<const bool*>(v)); }
  bool Set(void* v, const Value& n) const override;
};

class IntType final : public FieldType {
 public:
  IntType() : FieldType(Kind::Int) {}
  std::string Describe() const override { return "an int"; }
  nlohmann::json ToJson(const void* v, JsonWriter&) const override { return *static_cast<const int*>(v); }
  void FromJson(void* v, const nlohmann::json& j, JsonReader&) const override;
  Value Get(const void* v) const override { return Value(*static_cast<const int*>(v)); }
  bool Set(void* v, const Value& n) const override;
};

class FloatType final : public FieldType {
 public:
  FloatType() : FieldType(Kind::Float) {}
  std::string Describe() const override { return "a float"; }
  nlohmann::json ToJson(const void* v, JsonWriter&) const override {
    return FloatToJson(*static_cast<const float*>(v));
  }
  void FromJson(void* v, const nlohmann::json& j, JsonReader&) const override;
  Value Get(const void* v) const override { return Value(*static_cast<const float*>(v)); }
  bool Set(void* v, const Value& n) const override;
};

class StringType final : public FieldType {
 public:
  StringType() : FieldType(Kind::String) {}
  std::string Describe() const override { return "a string"; }
  nlohmann::json ToJson(const void* v, JsonWriter&) const override {
    return *static_cast<const std::string*>(v);
  }
  void FromJson(void* v, const nlohmann::json& j, JsonReader&) const override;
  Value Get(const void* v) const override { return Value(*static_cast<const std::string*>(v)); }
  bool Set(void* v, const Value& n) const override;
};

// Vector2/3/4, Quaternion and Color: JSON arrays of their components in declaration order.
template <class V>
class VectorType final : public FieldType {
 public:
  // KindOf is static, so it can run before the base class is constructed.
  VectorType() : FieldType(KindOf()) {}
  std::string Describe() const override;
  nlohmann::json ToJson(const void* v, JsonWriter&) const override;
  void FromJson(void* v, const nlohmann::json& j, JsonReader&) const override;
  Value Get(const void* v) const override { return Value(*static_cast<const V*>(v)); }
  bool Set(void* v, const Value& n) const override;

 private:
  static constexpr Kind KindOf();
};

// The field's type is settled at run time by what is stored in it, so FromJson chooses from the
// JSON instead of insisting on one kind.
class ValueType final : public FieldType {
 public:
  ValueType() : FieldType(Kind::Value) {}
  std::string Describe() const override { return "a value (bool, number, string or reference)"; }
  nlohmann::json ToJson(const void* v, JsonWriter& writer) const override;
  void FromJson(void* v, const nlohmann::json& j, JsonReader& reader) const override;
  Value Get(const void* v) const override { return *static_cast<const engine::Value*>(v); }
  // Any Value fits, none included, so this cannot refuse.
  bool Set(void* v, const Value& n) const override {
    *static_cast<engine::Value*>(v) = n;
    return true;
  }
};

// Enum helpers shared by every enum type (the value travels as int64).
nlohmann::json EnumToJson(const EnumInfo* info, std::int64_t value);
std::int64_t EnumFromJson(const EnumInfo* info, std::type_index type, const nlohmann::json& j);
std::optional<std::int64_t> EnumFromValue(const EnumInfo* info, const Value& v);

// The table is looked up on each call, so the class also works before the enum is registered:
// Describe and ToJson manage without a table, FromJson throws, and Set returns false.
template <class E>
class EnumType final : public FieldType {
 public:
  EnumType() : FieldType(Kind::Enum) {}
  const EnumInfo* enumInfo() const override { return LookupEnum(typeid(E)); }
  std::string Describe() const override {
    const EnumInfo* info = enumInfo();
    return "a value of " + (info ? info->name() : std::string("an unregistered enum"));
  }
  nlohmann::json ToJson(const void* v, JsonWriter&) const override {
    return EnumToJson(enumInfo(), static_cast<std::int64_t>(*static_cast<const E*>(v)));
  }
  void FromJson(void* v, const nlohmann::json& j, JsonReader&) const override {
    *static_cast<E*>(v) = static_cast<E>(EnumFromJson(enumInfo(), typeid(E), j));
  }
  Value Get(const void* v) const override {
    // The table travels with the number, so that EnumFromValue can tell this enum's values from
    // those of another.
    return Value(EnumValue{enumInfo(), static_cast<std::int64_t>(*static_cast<const E*>(v))});
  }
  bool Set(void* v, const Value& n) const override {
    auto parsed = EnumFromValue(enumInfo(), n);
    if (!parsed) return false;
    *static_cast<E*>(v) = static_cast<E>(*parsed);
    return true;
  }
};

// std::vector<U> and std::array<U, N>.
template <class C>
class ListType final : public FieldType {
 public:
  using Element = typename C::value_type;
  static constexpr bool kFixed = IsStdArray<C>::value;

  ListType() : FieldType(Kind::List) {}
  const FieldType* element() const override { return &FieldTypeOf<Element>(); }
  std::string Describe() const override { return "a list of " + element()->Describe(); }
  std::size_t Size(const void* v) const override { return static_cast<const C*>(v)->size(); }

  bool ReadElement(const void* v, std::size_t i, FunctionRef<void(const void*)> use) const override {
    const C& list = *static_cast<const C*>(v);
    if (i >= list.size()) return false;
    // std::vector<bool> packs its items into bits that have no address, so `use` gets a local
    // copy. That pointer is valid only during the call.
    if constexpr (std::is_same_v<Element, bool>) {
      const bool item = list[i];
      use(&item);
    } else {
      use(&list[i]);
    }
    return true;
  }
  bool WriteElement(void* v, std::size_t i, FunctionRef<void(void*)> change) const override {
    C& list = *static_cast<C*>(v);
    if (i >= list.size()) return false;
    if constexpr (std::is_same_v<Element, bool>) {
      bool item = list[i];
      change(&item);
      // The copy has to be stored back, or the change would be lost. If `change` throws, this line
      // is not reached and the item keeps its old value.
      list[i] = item;
    } else {
      change(&list[i]);
    }
    return true;
  }

  nlohmann::json ToJson(const void* v, JsonWriter& writer) const override {
    const C& list = *static_cast<const C*>(v);
    nlohmann::json out = nlohmann::json::array();
    const FieldType& type = *element();
    // Going through ReadElement keeps the special case for bool in one place.
    for (std::size_t i = 0; i < list.size(); ++i)
      ReadElement(v, i, [&](const void* item) { out.push_back(type.ToJson(item, writer)); });
    return out;
  }
  // A vector takes the length of the JSON, while an array keeps its own: [1, 2] read into five
  // ints leaves two in a vector, but in a std::array sets the first two and keeps the other three.
  // When an element fails, those before it have already been read.
  void FromJson(void* v, const nlohmann::json& j, JsonReader& reader) const override {
    if (!j.is_array()) ThrowExpected(Describe(), j);
    C& list = *static_cast<C*>(v);
    if constexpr (kFixed) {
      // Tested before any element is written, so a list that is too long leaves the array as it
      // was.
      if (j.size() > list.size())
        throw ReflectError("expected at most " + std::to_string(list.size()) + " elements, found " +
                           std::to_string(j.size()));
    } else {
      // Without the clear, resize would keep the old elements, and a record element whose JSON
      // leaves out a field would show that field's previous content.
      list.clear();
      list.resize(j.size());
    }
    const FieldType& type = *element();
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        // The index is in range by now, since the container holds at least j.size() elements, so
        // the result needs no test.
        WriteElement(v, i, [&](void* item) { type.FromJson(item, j[i], reader); });
      } catch (const ReflectError& e) {
        throw e.Within("[" + std::to_string(i) + "]");
      }
    }
  }
  // A whole list has no Value form; its items are reached one at a time through ReadElement and
  // WriteElement.
  Value Get(const void*) const override { return {}; }
  bool Set(void*, const Value&) const override { return false; }
};

// Shared by every record type: fields by name from a JSON object.
nlohmann::json RecordToJson(const TypeInfo* info, std::type_index type, const void* v, JsonWriter& writer);
void RecordFromJson(const TypeInfo* info, std::type_index type, void* v, const nlohmann::json& j,
                    JsonReader& reader);

// Any default-constructible class that no other branch of FieldTypeOf takes ends up here,
// registered or not. Without registration it writes an empty object and throws on reading. Its
// fields are reached through record(), as Get and Set do not handle whole records.
template <class R>
class RecordType final : public FieldType {
 public:
  RecordType() : FieldType(Kind::Record) {}
  const TypeInfo* record() const override { return LookupType(typeid(R)); }
  std::string Describe() const override {
    const TypeInfo* info = record();
    return "a " + (info ? info->name() : std::string("record")) + " object";
  }
  nlohmann::json ToJson(const void* v, JsonWriter& writer) const override {
    return RecordToJson(record(), typeid(R), v, writer);
  }
  void FromJson(void* v, const nlohmann::json& j, JsonReader& reader) const override {
    RecordFromJson(record(), typeid(R), v, j, reader);
  }
  Value Get(const void*) const override { return {}; }
  bool Set(void*, const Value&) const override { return false; }
};

// Converts a resolved object (scene object or component) into what a Ref<T> field holds.
template <class T>
T* AdaptReference(Object* found) {
  if (!found) return nullptr;
  if constexpr (std::is_same_v<T, Object>) {
    return found;
  } else if constexpr (std::is_same_v<T, SceneObject>) {
    if (auto* object = dynamic_cast<SceneObject*>(found)) return object;
    // A component stands for the scene object it belongs to.
    if (auto* component = dynamic_cast<Component*>(found)) return &component->gameObject();
    return nullptr;
  } else {
    static_assert(std::is_base_of_v<Component, T>, "Ref fields hold scene objects or components");
    // An object that already is a T is taken directly. Otherwise a scene object is asked for its
    // T, so {"ref": "/Root/Child"} without a "component" key can still fill a Ref<Text>.
    if (auto* typed = dynamic_cast<T*>(found)) return typed;
    if (auto* object = dynamic_cast<SceneObject*>(found)) return object->GetComponent<T>();
    // Any component can supply its transform, so a Ref<Transform> accepts every component; for
    // other types a component that is not a T gives null.
    if constexpr (std::is_same_v<T, Transform>) {
      if (auto* component = dynamic_cast<Component*>(found)) return &component->transform();
    }
    return nullptr;
  }
}

std::string DescribeReferenceTarget(const std::type_info& type);
nlohmann::json ReferenceToJson(const Object* target, JsonWriter& writer);
// Resolves through the reader; throws when the JSON is not a reference or it names nothing.
Object* ReferenceFromJson(const nlohmann::json& j, JsonReader& reader, const std::string& expected);

template <class T>
class RefType final : public FieldType {
 public:
  RefType() : FieldType(Kind::Reference) {}
  std::string Describe() const override { return "a reference to " + DescribeReferenceTarget(typeid(T)); }
  nlohmann::json ToJson(const void* v, JsonWriter& writer) const override {
    return ReferenceToJson(static_cast<const Ref<T>*>(v)->get(), writer);
  }
  // Fails in two distinct ways: ReferenceFromJson throws when nothing is found, and the check
  // below throws when the object found cannot serve as a T. The field is assigned last, so either
  // error leaves the old target in place.
  void FromJson(void* v, const nlohmann::json& j, JsonReader& reader) const override {
    auto& ref = *static_cast<Ref<T>*>(v);
    if (j.is_null()) {
      ref = nullptr;
      return;
    }
    Object* found = ReferenceFromJson(j, reader, Describe());
    T* adapted = AdaptReference<T>(found);
    if (!adapted)
      throw ReflectError("the reference " + j.dump() + " is not " + DescribeReferenceTarget(typeid(T)));
    ref = Ref<T>(adapted);
  }
  // References of every T travel as Ref<Object>; Set narrows them again with AdaptReference.
  Value Get(const void* v) const override { return Value(Ref<Object>(static_cast<const Ref<T>*>(v)->get())); }
  // None, or a reference without a target, clears the field and counts as success. Anything that
  // is not a reference, or whose target does not adapt to T, returns false and keeps the old
  // target.
  bool Set(void* v, const Value& n) const override {
    auto& ref = *static_cast<Ref<T>*>(v);
    if (n.isNone()) {
      ref = nullptr;
      return true;
    }
    if (!n.isReference()) return false;
    Object* target = n.AsObject();
    if (!target) {
      ref = nullptr;
      return true;
    }
    T* adapted = AdaptReference<T>(target);
    if (!adapted) return false;
    ref = Ref<T>(adapted);
    return true;
  }
  Object* Target(const void* v) const override { return static_cast<const Ref<T>*>(v)->get(); }
};

nlohmann::json AssetToJson(std::type_index type, const std::shared_ptr<void>& asset, JsonWriter& writer);
std::shared_ptr<void> AssetFromJson(std::type_index type, const nlohmann::json& j, JsonReader& reader);
std::string DescribeAsset(const std::type_info& type);

// std::shared_ptr<A>: an asset shared by everything that names it.
template <class A>
class AssetType final : public FieldType {
 public:
  AssetType() : FieldType(Kind::Asset) {}
  std::string Describe() const override { return DescribeAsset(typeid(A)); }
  nlohmann::json ToJson(const void* v, JsonWriter& writer) const override {
    return AssetToJson(typeid(A), std::static_pointer_cast<void>(*static_cast<const std::shared_ptr<A>*>(v)),
                       writer);
  }
  // The cast back from void is not checked at run time. It relies on JsonReader::LoadAsset
  // returning an object of the type it was asked for, here typeid(A).
  void FromJson(void* v, const nlohmann::json& j, JsonReader& reader) const override {
    *static_cast<std::shared_ptr<A>*>(v) = std::static_pointer_cast<A>(AssetFromJson(typeid(A), j, reader));
  }
  Value Get(const void*) const override { return {}; }
  bool Set(void*, const Value&) const override { return false; }
};

// Creates the instance on the first call, and only once even if several threads arrive together.
// FieldType cannot be copied, so callers share this one object and may keep its address while the
// program runs.
template <class X>
const FieldType& StaticFieldType() {
  static const X instance;
  return instance;
}

}  // namespace engine::detail

namespace engine {

// The order of the tests matters: std::string, Value, the vectors, Ref and the containers are
// classes too, and the record branch at the end would take those that are default-constructible.
// Nested types resolve step by step: std::vector<Ref<Text>> gives a ListType whose element() is
// the RefType for Text. A type that fits no branch, such as double, stops the build.
template <class T>
const FieldType& FieldTypeOf() {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, bool>)
    return detail::StaticFieldType<detail::BoolType>();
  else if constexpr (std::is_same_v<U, int>)
    return detail::StaticFieldType<detail::IntType>();
  else if constexpr (std::is_same_v<U, float>)
    return detail::StaticFieldType<detail::FloatType>();
  else if constexpr (std::is_same_v<U, std::string>)
    return detail::StaticFieldType<detail::StringType>();
  else if constexpr (std::is_same_v<U, Vector2> || std::is_same_v<U, Vector3> || std::is_same_v<U, Vector4> ||
                     std::is_same_v<U, Quaternion> || std::is_same_v<U, Color>)
    return detail::StaticFieldType<detail::VectorType<U>>();
  else if constexpr (std::is_same_v<U, Value>)
    return detail::StaticFieldType<detail::ValueType>();
  else if constexpr (std::is_enum_v<U>)
    return detail::StaticFieldType<detail::EnumType<U>>();
  else if constexpr (detail::IsStdVector<U>::value || detail::IsStdArray<U>::value)
    return detail::StaticFieldType<detail::ListType<U>>();
  else if constexpr (detail::IsRef<U>::value) {
    using Target = std::remove_cv_t<std::remove_pointer_t<decltype(std::declval<U>().get())>>;
    // Target is what get() points to, without const, so Ref<Text> leads to RefType<Text>.
    return detail::StaticFieldType<detail::RefType<Target>>();
  } else if constexpr (detail::IsSharedPtr<U>::value)
    return detail::StaticFieldType<detail::AssetType<typename U::element_type>>();
  else if constexpr (std::is_class_v<U> && std::is_default_constructible_v<U>)
    return detail::StaticFieldType<detail::RecordType<U>>();
  else
    static_assert(detail::kAlwaysFalse<U>, "this field type cannot be reflected");
}

// ---- VectorType members (after FieldTypeOf so that templates see every declaration)
namespace detail {
// The last branch takes whatever is left as a Color, which holds because FieldTypeOf uses this
// template for these five types only. A new vector type needs a branch here and in Describe.
template <class V>
constexpr FieldType::Kind VectorType<V>::KindOf() {
  if constexpr (std::is_same_v<V, Vector2>)
    return Kind::Vector2;
  else if constexpr (std::is_same_v<V, Vector3>)
    return Kind::Vector3;
  else if constexpr (std::is_same_v<V, Vector4>)
    return Kind::Vector4;
  else if constexpr (std::is_same_v<V, Quaternion>)
    return Kind::Quaternion;
  else
    return Kind::Color;
}

// Component arrays in JSON order: x y [z [w]], or r g b a.
std::array<float, 4> Components(const Vector2& v);
std::array<float, 4> Components(const Vector3& v);
std::array<float, 4> Components(const Vector4& v);
std::array<float, 4> Components(const Quaternion& v);
std::array<float, 4> Components(const Color& v);
// How many of the four slots V really uses. A Vector2 of 1 and 2 travels as {1, 2, 0, 0}, and the
// count of 2 makes the JSON [1, 2].
template <class V>
constexpr std::size_t kComponentCount = std::is_same_v<V, Vector2>   ? 2
                                        : std::is_same_v<V, Vector3> ? 3
                                                                     : 4;
// The reverse of Components; slots that the type does not use are ignored.
void FromComponents(Vector2& v, const std::array<float, 4>& c);
void FromComponents(Vector3& v, const std::array<float, 4>& c);
void FromComponents(Vector4& v, const std::array<float, 4>& c);
void FromComponents(Quaternion& v, const std::array<float, 4>& c);
void FromComponents(Color& v, const std::array<float, 4>& c);
// Reads [a, b, ...] with between `minimum` and `count` numbers; missing ones keep `defaults`.
std::array<float, 4> JsonToComponents(const nlohmann::json& j, std::size_t minimum, std::size_t count,
                                      std::array<float, 4> defaults, const std::string& expected);
nlohmann::json ComponentsToJson(const std::array<float, 4>& c, std::size_t count);
bool SetVectorFromValue(FieldType::Kind kind, std::array<float, 4>& c, const Value& n);

template <class V>
std::string VectorType<V>::Describe() const {
  if constexpr (std::is_same_v<V, Vector2>)
    return "a Vector2 [x, y]";
  else if constexpr (std::is_same_v<V, Vector3>)
    return "a Vector3 [x, y, z]";
  else if constexpr (std::is_same_v<V, Vector4>)
    return "a Vector4 [x, y, z, w]";
  else if constexpr (std::is_same_v<V, Quaternion>)
    return "a Quaternion [x, y, z, w]";
  else
    return "a Color [r, g, b, a]";
}
template <class V>
nlohmann::json VectorType<V>::ToJson(const void* v, JsonWriter&) const {
  return ComponentsToJson(Components(*static_cast<const V*>(v)), kComponentCount<V>);
}
template <class V>
void VectorType<V>::FromJson(void* v, const nlohmann::json& j, JsonReader&) const {
  V& target = *static_cast<V*>(v);
  constexpr std::size_t count = kComponentCount<V>;
  // A colour may leave out alpha.
  constexpr std::size_t minimum = std::is_same_v<V, Color> ? 3 : count;
  // The array is read in full before the target is written, so an error changes nothing. The
  // defaults come from a fresh V, so a colour given without alpha gets the default alpha and not
  // the one it had.
  FromComponents(target, JsonToComponents(j, minimum, count, Components(V{}), Describe()));
}
template <class V>
bool VectorType<V>::Set(void* v, const Value& n) const {
  V& target = *static_cast<V*>(v);
  // Starts from the current content, unlike FromJson, so that a Vector3 set on a colour keeps its
  // alpha.
  auto c = Components(target);
  if (!SetVectorFromValue(kind(), c, n)) return false;
  FromComponents(target, c);
  return true;
}
}  // namespace detail

}  // namespace engine
